/*
 * Runs the program in child processes and judges it by exit code, printed text and the files it
 * leaves. The command line tests need one short run for each set of arguments. The last test lets
 * a full run fill a data folder and keeps that content as the standard; then it spoils one file at
 * a time, has a run die while writing, and starts the program again. filesIn takes the snapshots
 * and differences compares them, so the full run has to come first.
 */
#include "tests/support/app_test.h"
#include "tests/support/child_process.h"
#include "tests/support/wait_until.h"

#include <QDirIterator>

using namespace platform;
using namespace testing;
using namespace tests;

namespace {

using Files = QMap<QString, QByteArray>;

/// The stores and the caches of a data folder.
Files filesIn(const QDir& folder)
{
    Files files;
    for (const char* part : {"stores", "caches"}) {
        // Subfolders are not entered, so the keys look like stores/origdata.json. A file that
        // cannot be read counts as empty.
        for (QDirIterator entries(folder.filePath(part), QDir::Files); entries.hasNext();) {
            const QString path = entries.next();
            files[folder.relativeFilePath(path)] = readBytes(path).value_or("");
        }
    }
    return files;
}

/// The names of the files that are not in both, or not alike in both.
QStringList differences(const Files& some, const Files& others)
{
    QStringList names = some.keys() + others.keys();
    names.removeDuplicates();
    // A name is dropped when both sides hold equal bytes, so a stray extra file is a difference
    // just as a changed one is.
    names.removeIf([&](const QString& name) {
        return some.contains(name) && others.contains(name) && some[name] == others[name];
    });
    return names;
}

using Program = AppTest;

TEST_F(Program, HelpNeedsNeitherSettingsNorADisplay)
{
    // The next test shows that missing.ini alone ends the program with 1, so 0 here means that
    // help comes before the settings are read.
    ChildProcess program("quorvane", {.arguments = {"--settings", "missing.ini", "--help"}});

    EXPECT_EQ(program.waitForEnd(), 0);
    EXPECT_THAT(program.output().toStdString(),
                AllOf(HasSubstr("--device"), HasSubstr("--data-dir"), HasSubstr("--settings")));
}

TEST_F(Program, ABadCommandLineIsRefusedInOneLine)
{
    const QString settings = services.settingsFile();
    // The last case asks for a folder below the settings file, which cannot be made because a file
    // has no children.
    const std::pair<QStringList, std::string> cases[] = {
        {{"--colour"}, "Unknown option 'colour'"},
        {{"--device"}, "Missing value after '--device'"},
        {{"--device", "toaster"}, "Unknown device 'toaster'"},
        {{"--device", "android:0x800"}, "Unknown device 'android:0x800'"},
        {{"--data-dir", ""}, "no name"},
        {{"release13"}, "Unexpected argument 'release13'"},
        {{"--settings", "missing.ini"}, "missing.ini is missing"},
        {{"--settings", settings, "--data-dir", settings + "/below"}, "cannot write to the folder"}};

    for (const auto& [arguments, reason] : cases) {
        ChildProcess program("quorvane", {.arguments = arguments});
        EXPECT_EQ(program.waitForEnd(), 1) << reason;
        // MatchesRegex has to match the whole output, so a second line fails the test.
        EXPECT_THAT(program.output().toStdString(),
                    AllOf(MatchesRegex("quorvane: [^\n]*\n"), HasSubstr(reason)));
    }
}

TEST_F(Program, KilledInTheMiddleOfAWriteItLeavesNothingHalfDoneAndCatchesUpAtTheNextStart)
{
    addMember("ann", {{"photo1", QJsonValue::Null}});
    // Noise takes many writes to save.
    const QString bob = addMember("bob", {{"photo1", services.upload(encoded(noise({600, 800}), "jpeg"))}});
    const auto copy = launchAs("ann", {.waitsForScene = false}).folder();
    const QDir folder(copy->path());
    const QString directory = "stores/origdata.json";
    const QString photo = "caches/" + core::photoName(bob);
    const QString crop = "caches/" + core::cropName(bob);

    ChildProcess::Options options{
        .arguments = {"--settings", services.settingsFile(), "--data-dir", folder.path()},
        .environment = {{"QT_QPA_PLATFORM", "offscreen"}}};
    // Copies options while they hold no size limit, so the limit set in the loop below never
    // reaches these runs.
    const auto runToTheGrid = [&, options] {
        ChildProcess program("quorvane", options);
        program.waitForOutput("sb_height");
        waitUntil([&] { return folder.exists(crop); }, "the crop");
        EXPECT_THAT(program.output().toStdString(), Not(AnyOf(HasSubstr("damaged"), HasSubstr("error"))));
    };
    runToTheGrid();
    const Files whole = filesIn(folder);

    // Each file in turn is the first that the program has to write.
    for (const QString& file : {directory, photo, crop}) {
        SCOPED_TRACE(file.toStdString());
        // The directory is replaced, not removed, to see that an older version outlives the broken
        // write.
        if (file == directory)
            writeBytes(folder.filePath(file), R"({"ORIGDATA":"an older one"})");
        else
            QFile::remove(folder.filePath(file));
        const Files before = filesIn(folder);

        // Half the full size, such as 5000 for a file of 10000 bytes, stops the write midway.
        options.fatalFileSize = whole[file].size() / 2;
        ASSERT_EQ(ChildProcess("quorvane", options).waitForEnd(), std::nullopt);
        const Files after = filesIn(folder);
        // A missing key reads as empty bytes, so contains is needed to tell no file from an empty
        // one.
        EXPECT_TRUE(after.contains(file) == before.contains(file) && after[file] == before[file]);

        runToTheGrid();
        EXPECT_THAT(differences(filesIn(folder), whole), IsEmpty());
    }
}

} // namespace
