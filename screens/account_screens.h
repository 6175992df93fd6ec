#pragma once

#include "screens/logic/account.h"
#include "screens/overlay.h"

namespace screens {

class DirectoryRefresh;
class ProfileEditor;
class ProfileView;

/// The log-in prompt, the log-in screen and the Create Account screen, and the alerts that follow them.
/// Each opens over whatever is up.
class AccountScreens : Overlay {
public:
    AccountScreens(const OverlayKit& kit, Account& account, ProfileView& profileView, ProfileEditor& editor,
                   DirectoryRefresh& directory)
        : Overlay(kit), account(account), profileView(profileView), editor(editor), directory(directory)
    {}

    /// True when a member is logged in; otherwise it opens the log-in prompt.
    bool requireLogin();

    void promptLogin();
    void handlepromptLoginCancelEvent() { slideOut(promptLoginGroup); }

    void startLogin();
    bool isLoginOpen() const { return static_cast<bool>(loginGroup); }

    void startCreateAccount();

private:
    /// The two fields of a screen, which go with it.
    struct Form {
        platform::Handle<platform::TextInput> emailField;
        platform::Handle<platform::TextInput> passwordField;
    };

    /// How much larger Android's fields are: the e-mail field's height, and the fonts.
    struct FieldExtras {
        double tHeight = 0;
        double emailFont = 0;
        double passwordFont = 0;
    };

    /// Adds the fields and the red button beneath them, which gets the address and the password. The fields
    /// take no more than the backend's table for the request allows.
    Form addForm(Panel& panel, FieldExtras extras, const QString& request, const QString& buttonLabel,
                 std::function<void(const QString& address, const QString& password)> submit);
    void emailListener(platform::InputPhase phase, platform::TextInput& field,
                       const platform::Handle<platform::TextInput>& passwordField);
    void passwordListener(platform::InputPhase phase, platform::TextInput& field);
    double formLine(const Panel& panel, int index) const;

    void handleLoginCancelEvent(platform::Callback onGone = {}) { slideOut(loginGroup, std::move(onGone)); }
    void handleCreateCancelEvent() { slideOut(createGroup); }
    void onLoginComplete(const AccountReply& reply);
    void forgotPassword(const QString& address);
    void onRegistrationComplete(const AccountReply& reply);

    Account& account;
    ProfileView& profileView;
    ProfileEditor& editor;
    DirectoryRefresh& directory;
    platform::Handle<Panel> promptLoginGroup;
    platform::Handle<Panel> loginGroup;
    platform::Handle<Panel> createGroup;
};

} // namespace screens
