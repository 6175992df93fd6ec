/*
 * Leads a visitor from the prompt to being logged in or registered. The prompt opens the log-in or
 * the Create Account screen, which share addForm for their fields and button; the button passes
 * the typed texts to a submit function, which calls the account with a reply handler. The handlers
 * close screens, show alerts and go on to a directory refresh or the profile editor. Each screen
 * has one handle, whose old panel is removed before a new one opens. The typed address also flows
 * to the account while it is edited.
 */
#include "screens/account_screens.h"

#include "core/fields.h"
#include "screens/alert_overlay.h"
#include "screens/directory_refresh.h"
#include "screens/profile_editor.h"
#include "screens/profile_view.h"
#include "screens/release.h"

namespace screens {

using namespace platform;

namespace {

// The values are multipliers in formLine, so their order is the order down the screen.
enum FormLine { EmailLine, PasswordLine, ButtonLine, LinkLine };

constexpr double narrowestWideScreen = 900;
constexpr double androidFontExtra = 4;
constexpr double androidHeightExtra = 10;

} // namespace

// The prompt opens a panel and returns without waiting for the member, so the second check reports
// the status at that moment, not the outcome of the prompt.
bool AccountScreens::requireLogin()
{
    if (!account.checkLoginStatus())
        promptLogin();
    return account.checkLoginStatus();
}

void AccountScreens::promptLogin()
{
    if (release.accounts.promptClosesProfileView)
        profileView.closeProfileView();

    // Takes away a prompt that is still up, so that the handle does not lose track of a panel on
    // the screen.
    promptLoginGroup.remove();
    Panel& panel = overlays.openPanel({.title = "Log In to Continue",
                                       .layout = {PanelLayout::BelowStatusBar, PanelLayout::Inset},
                                       .kind = OverlayKind::Blocking,
                                       .hasUnderline = true,
                                       .onClose = [this] { handlepromptLoginCancelEvent(); }});
    promptLoginGroup = panel;

    TextOptions invitation =
        bold("Create a new Quorvane account or log in to an existing account.", sizes.smallfont);
    invitation.width = sizes.W - 2 * sizes.panelMargin;
    invitation.align = Qt::AlignHCenter;
    const double textTop = panel.titleLine().top() + 2 * panel.titleLine().height();
    double bottom = panel.add<Text>(invitation).place(anchor::top, {sizes.W / 2, textTop}).frame().bottom();

    // Each button hangs two margins below the item before it, because bottom moves down with every
    // call.
    const auto addButton = [&](const QString& label, Callback onRelease) {
        auto& button = buttons.red(panel, label, std::move(onRelease), sizes.largefont, 0.6);
        bottom = button.place(anchor::top, {sizes.W / 2, bottom + 2 * sizes.panelMargin}).frame().bottom();
    };
    addButton("Create Account", [this] { startCreateAccount(); });
    addButton("Log In", [this] { startLogin(); });
    panel.slideIn();
}

double AccountScreens::formLine(const Panel& panel, int index) const
{
    return panel.titleLine().top() + (2 + 1.5 * index) * sizes.extralargefont;
}

AccountScreens::Form AccountScreens::addForm(Panel& panel, FieldExtras extras, const QString& request,
                                             const QString& buttonLabel,
                                             std::function<void(const QString&, const QString&)> submit)
{
    // The extras apply just when the release asks for them and the device is Android; otherwise
    // all three become 0.
    if (!release.accounts.enlargesAndroidFields || !app.device.facts.isAndroid())
        extras = {};
    // With an extralargefont of 60 the text is 20 on a screen under 900 wide, and 15 from 900 up.
    const double fontSize = sizes.extralargefont / (sizes.W < narrowestWideScreen ? 3 : 4);
    const QSizeF size(0.9 * sizes.menuwidth, sizes.extralargefont);

    Form form;
    // The password field is made first because the e-mail field's listener copies its handle; made
    // later, that handle would still be empty when copied.
    form.passwordField = panel.add<TextInput>(
        app.device.keyboard, TextInputOptions{.size = size,
                                              .hint = "Password",
                                              .isSecure = true,
                                              .fontSize = fontSize + extras.passwordFont,
                                              .limits = {core::inputLimit(request, "password")},
                                              .listener = [this](InputPhase phase, TextInput& field) {
                                                  passwordListener(phase, field);
                                              }});
    // The caption is the field's real text rather than a hint, and emailListener clears it when
    // input begins.
    form.emailField = panel.add<TextInput>(
        app.device.keyboard,
        TextInputOptions{.size = size + QSizeF(0, extras.tHeight),
                         .text = "Email Address",
                         .fontSize = fontSize + extras.emailFont,
                         .limits = {core::inputLimit(request, "username")},
                         .listener = [this, next = form.passwordField](InputPhase phase, TextInput& field) {
                             emailListener(phase, field, next);
                         }});
    form.emailField->place(anchor::centre, {sizes.W / 2, formLine(panel, EmailLine)});
    form.passwordField->place(anchor::centre, {sizes.W / 2, formLine(panel, PasswordLine)});

    // Reads both fields at release, not when the form is built, so submit gets the latest text.
    const auto onRelease = [form, submit = std::move(submit)] {
        submit(form.emailField->text(), form.passwordField->text());
    };
    buttons.red(panel, buttonLabel, onRelease, sizes.extralargefont, 0.6)
        .place(anchor::centre, {sizes.W / 2, formLine(panel, ButtonLine)});
    return form;
}

// Entering the field clears it, even if it held an address from before. Each edit hands the text
// to the account, which registration relies on: registerUser is given just the password.
void AccountScreens::emailListener(InputPhase phase, TextInput& field, const Handle<TextInput>& passwordField)
{
    if (phase == InputPhase::Began)
        field.setText("");
    if (phase == InputPhase::Editing || phase == InputPhase::Submitted)
        account.setTypedAddress(field.text());
    if (phase == InputPhase::Submitted)
        app.device.keyboard.setFocus(*passwordField);
}

// Submitting from the keyboard just drops the focus; the request goes out from the red button.
void AccountScreens::passwordListener(InputPhase phase, TextInput& field)
{
    if (phase == InputPhase::Began)
        field.setText("");
    if (phase == InputPhase::Submitted)
        app.device.keyboard.dropFocus();
}

void AccountScreens::startLogin()
{
    handlepromptLoginCancelEvent();
    loginGroup.remove();
    Panel& panel = overlays.openPanel({.title = "Log In to Continue",
                                       .layout = {PanelLayout::WholeScreen, PanelLayout::Flush},
                                       .kind = OverlayKind::Blocking,
                                       .fill = release.look.accountFill,
                                       .titleColor = release.look.loginTitleColor,
                                       .hasUnderline = true,
                                       .onClose = [this] { handleLoginCancelEvent(); },
                                       .hasClearButton = true});
    loginGroup = panel;

    const auto loginSubmit = [this](const QString& address, const QString& password) {
        account.logIn(address, password, [this](const AccountReply& reply) { onLoginComplete(reply); });
    };
    const Form form = addForm(panel, {.emailFont = androidFontExtra, .passwordFont = androidFontExtra},
                              "logIn", "Log In", loginSubmit);

    const auto addLink = [&](const QString& label, Callback onRelease) -> PushButton& {
        return widget.newButton(panel, {.label = label,
                                        .textOnly = true,
                                        .width = 0.9 * sizes.menuwidth,
                                        .height = 1.3 * sizes.extralargefont,
                                        .fontSize = sizes.mediumfont,
                                        .labelColor = Qt::white,
                                        .onRelease = std::move(onRelease)});
    };
    // The Create Account screen is passed on as the slide-out's callback instead of being started
    // beside it.
    addLink("Create Account", [this] {
        handleLoginCancelEvent([this] { startCreateAccount(); });
    }).place(anchor::centre, {sizes.W / 2, formLine(panel, LinkLine)});
    addLink("Forgot Password", [this, form] {
        forgotPassword(form.emailField->text());
    }).place(anchor::bottom, {sizes.W / 2, panel.body().bottom() - sizes.panelMargin});
    panel.slideIn();
}

// The log-in screen closes whatever the outcome. An unanswered request gets an alert whose
// callback gives up the attempt and opens a fresh log-in screen; other outcomes end in an alert
// whose callback refreshes the directory after settleTime.
void AccountScreens::onLoginComplete(const AccountReply& reply)
{
    handleLoginCancelEvent();
    if (reply.outcome == AccountReply::Unanswered) {
        const auto loginFailedDone = [this] {
            account.giveUpLogin();
            startLogin();
        };
        return alert.tell("Log In Failed", "Please check your username and password.", loginFailedDone);
    }

    const auto loginDone = [this] {
        app.device.loop.after(lifetime, settleTime, [this] { directory.refreashData(); });
    };
    alert.tell("", reply.outcome == AccountReply::Accepted ? "You have logged into Quorvane!" : reply.error,
               loginDone);
}

// The log-in screen goes whether or not the request was delivered, but not before the result is
// in.
void AccountScreens::forgotPassword(const QString& address)
{
    account.requestPasswordReset(address, [this](bool isDelivered) {
        handleLoginCancelEvent();
        alert.tell("", isDelivered ? "Check your email for a password reset link."
                                   : "Please check your internet connection and try again.");
    });
}

void AccountScreens::startCreateAccount()
{
    handlepromptLoginCancelEvent();
    createGroup.remove();
    Panel& panel = overlays.openPanel({.title = "Create Account",
                                       .layout = release.look.createAccount,
                                       .kind = OverlayKind::Blocking,
                                       .fill = release.look.accountFill,
                                       .hasUnderline = true,
                                       .onClose = [this] { handleCreateCancelEvent(); }});
    createGroup = panel;

    // The address is ignored here because emailListener has already given it to the account.
    const auto registerUser = [this](const QString& /*address*/, const QString& password) {
        account.registerUser(password, [this](const AccountReply& reply) { onRegistrationComplete(reply); });
    };
    addForm(panel, {.tHeight = androidHeightExtra, .emailFont = androidFontExtra}, "signUp", "Create Account",
            registerUser);

    panel
        .add<Text>(TextOptions{
            .text =
                "Quorvane may send emails relating to your account, subscription, usage and special offers.",
            .fontSize = sizes.smallfont,
            .color = Qt::red,
            .width = sizes.W - 2 * sizes.panelMargin,
            .align = Qt::AlignHCenter})
        .place(anchor::bottom, {sizes.W / 2, panel.body().bottom() - 2 * sizes.panelMargin});
    panel.slideIn();
}

// A refusal leaves the screen open, so the entries can be corrected. Acceptance closes it and
// opens the profile editor from the alert's callback.
void AccountScreens::onRegistrationComplete(const AccountReply& reply)
{
    if (reply.outcome == AccountReply::Refused) {
        alert.tell("", reply.error);
    } else if (reply.outcome == AccountReply::Accepted) {
        handleCreateCancelEvent();
        const auto registerDone = [this] { editor.updateProfile(); };
        alert.tell("", "You're now a registered user of Quorvane!", registerDone);
    }
}

} // namespace screens
