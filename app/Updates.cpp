// The update check: the question at the first start, the decision whether
// a check is due or the stored note is shown again, and the check on demand.

#include "Dialogs.h"
#include "IniFile.h"
#include "LangUnit.h"
#include "NewUpdatesUnit.h"
#include "Unit1.h"
#include "setari.h"

#include <QFile>

void TForm1::TimerUpdateTimer()
{
    // The timer is a one-shot: it is disabled first, so it cannot fire again while the modal
    // question is open.
    TimerUpdate.SetEnabled(false);
    if (!SettingsForm)
        return;
    // Cancel leaves AskedUpdates false, so the question comes back at the next start; only Yes or
    // No is stored and saved.
    if (!SettingsForm->AskedUpdates) {
        const int answer = MessageDlg(LangForm ? LangForm->AskCheckUpdates : QString(), mtConfirmation,
                                      mbYes | mbNo | mbCancel);
        if (answer == mrYes || answer == mrNo) {
            SettingsForm->AskedUpdates = true;
            SettingsForm->CheckUpdates = answer == mrYes;
            SettingsForm->SaveSettings(false);
        }
    }
    if (SettingsForm->CheckUpdates)
        CheckForUpdates();
}

void TForm1::CheckForUpdates()
{
    if (!SettingsForm || !NewUpdatesForm)
        return;
    const int64_t now = UpdateFiles::Now();
    const TIniFile cfg(UpdateFiles::Path(UpdateFiles::Config));
    // Elapsed is compared directly with UpdateInterval and RemindInterval, so they share the units
    // of UpdateFiles::Now.
    const double elapsed = double(now) - UpdateFiles::ReadLastUpdated(cfg, now);

    // A due check opens the updates window with CheckNow set, and the reminder path is not tried.
    if (elapsed >= double(SettingsForm->UpdateInterval)) {
        NewUpdatesForm->CheckNow = true;
        NewUpdatesForm->ShowWindow();
        return;
    }
    // There is no reminder when RemindInterval is 0, when too little time has passed, or when no
    // stored message file exists.
    if (SettingsForm->RemindInterval == 0 || elapsed < double(SettingsForm->RemindInterval) ||
        !QFile::exists(UpdateFiles::Path(UpdateFiles::Message)))
        return;
    NewUpdatesForm->CheckNow = false;
    // The stored note is shown again only when its offered version code is above the running
    // version's code.
    if (UpdateFiles::ReadOffer(cfg).Code() > UpdateFiles::VersionCode(VersionMajor, VersionMinor, VersionRelease))
        NewUpdatesForm->ShowWindow();
}

void TForm1::Updates1Click()
{
    if (!NewUpdatesForm)
        return;
    NewUpdatesForm->CheckNow = true;
    // Unlike the timed path, this path clears AutoClose.
    NewUpdatesForm->AutoClose = false;
    NewUpdatesForm->ShowWindow();
}
