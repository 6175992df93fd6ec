#include "tests/support/app_test.h"
#include "tests/support/child_process.h"
#include "tests/support/wait_until.h"

#include <QtEndian>

using namespace platform;
using namespace testing;
using namespace tests;

namespace {

/// The picture in the window dump that Xvfb keeps of its screen.
QImage readScreen(const QString& path)
{
    enum HeaderWord { HeaderSize = 0, Width = 4, Height = 5, BytesPerLine = 12, Colors = 19 };
    constexpr int bytesPerColor = 12;

    const QByteArray dump = readBytes(path).value();
    const auto word = [&](HeaderWord index) { return qFromBigEndian<qint32>(dump.data() + 4 * index); };
    const QByteArray pixels = dump.mid(word(HeaderSize) + word(Colors) * bytesPerColor);
    return QImage(reinterpret_cast<const uchar*>(pixels.data()), word(Width), word(Height),
                  word(BytesPerLine), QImage::Format_RGB32)
        .convertToFormat(QImage::Format_Grayscale8);
}

/// Blurred enough to overlook a caret and the smoothing of letters, but not a missing word.
bool lookAlike(const QImage& one, const QImage& other)
{
    constexpr int blur = 8;
    constexpr int tolerance = 48;

    const auto blurred = [](const QImage& image) {
        return image.scaled(image.size() / blur, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage first = blurred(one);
    const QImage second = blurred(other);
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            if (std::abs(qGray(first.pixel(x, y)) - qGray(second.pixel(x, y))) > tolerance)
                return false;
        }
    }
    return true;
}

/// The program on an X server. A driven copy of the app goes through the same steps beside it, and so tells
/// where things are and what the window has to come to look like.
struct RealWindow : AppTest {
    void start()
    {
        // The number of the display that Xvfb took comes on a line of its own, perhaps after complaints about
        // displays that other servers hold.
        static const QRegularExpression number(R"(^(\d+)\n)", QRegularExpression::MultilineOption);
        display = {{"DISPLAY", ':' + server.waitForOutput(number).captured(1)}};
        program.emplace("quorvane", ChildProcess::Options{.arguments = {"--settings", services.settingsFile(),
                                                                        "--data-dir", folder.path()},
                                                          .environment = display});
        program->waitForOutput("sb_height");
        // There is no window manager to do this.
        xdotool({"search", "--sync", "--onlyvisible", "--name", "^Quorvane$", "windowmove", "0", "0",
                 "windowfocus"});

        model.emplace(host, Launch{.termsAccepted = false});
        waitForWindow("the terms");
    }

    void xdotool(const QStringList& command)
    {
        ChildProcess tool("xdotool", {.arguments = command, .environment = display});
        ASSERT_EQ(tool.waitForEnd(), 0) << tool.output().toStdString();
    }

    void waitForWindow(const QString& what)
    {
        const QImage expected = model->screenshot().convertToFormat(QImage::Format_Grayscale8);
        const auto isShown = [&] {
            return lookAlike(readScreen(folder.filePath("Xvfb_screen0")).copy(expected.rect()), expected);
        };
        waitUntil(isShown, qPrintable("the window to show " + what));
    }

    void click(const QString& textOrImage)
    {
        const QPoint point = model->find(textOrImage).bounds.center().toPoint();
        xdotool({"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"});
        model->tap(textOrImage);
        waitForWindow("what follows " + textOrImage);
    }

    void type(const QString& text)
    {
        xdotool({"type", QString(text).replace('\n', '\r')});
        model->type(text);
        waitForWindow(text);
    }

    QTemporaryDir folder;
    ChildProcess server{"Xvfb",
                        {.arguments = {"-displayfd", "1", "-screen", "0", "800x1300x24", "-nocursor",
                                       "-fbdir", folder.path()}}};
    QMap<QString, QString> display;
    std::optional<ChildProcess> program;
    std::optional<AppDriver> model;
};

TEST_F(RealWindow, AMemberAcceptsTheTermsAndLogsInByMouseAndKeyboard)
{
    addMember("ann");
    addMember("bob");
    start();

    click("images/Yes.png");
    click("images/Home_Menu.png");
    click("Log In");
    click("Log In");
    click("Email Address");
    type(username("ann") + '\n' + password + '\n');
    click("Log In");

    EXPECT_TRUE(model->sees("You have logged into Quorvane!"));
    EXPECT_THAT(readBytes(folder.filePath("stores/appdata.json")).value_or("").toStdString(),
                HasSubstr(idOf("ann").toStdString()));
    EXPECT_EQ(program->output().count("No keyring answers"), 1);
    EXPECT_TRUE(QFile::exists(folder.filePath("credentials.json")));
}

} // namespace
