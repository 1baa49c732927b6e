#include "Startup.h"

#include "Application.h"
#include "AtomicFile.h"
#include "DisplayOptionsUnit.h"
#include "Gauge.h"
#include "LangBinding.h"
#include "LangUnit.h"
#include "NewUpdatesUnit.h"
#include "PrintPreviewUnit.h"
#include "ProgramPaths.h"
#include "ProgressUnit.h"
#include "SplashUnit.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "UserRegistry.h"
#include "setari.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QThread>

#include <memory>

namespace {

template <class T> void Free(T *&global)
{
    T *p = global;
    global = nullptr;
    delete p;
}

// What the settings dialog asks of the main window and the print preview.
void LinkSettingsDialog()
{
    SettingsForm->OnSaved = [] { Form1->SettingsSaved(); };
    SettingsForm->OnClosed = [] { Form1->ShowUnitsStatus(); };
    SettingsForm->OnScreenFont = [] { Form1->Font1Click(); };
    SettingsForm->OnPrinterFont = [] { Form1->Fontatprinter1Click(); };
    SettingsForm->OnShowHelpTopic = [](int context) { Form1->ShowHelpTopic(context); };
    // The preview's own box follows without its handler, which would save
    // the settings that are still being edited.
    SettingsForm->OnPanelDetails = [](bool checked) {
        if (PrintPreviewForm && PrintPreviewForm->isVisible()) {
            const QSignalBlocker block(PrintPreviewForm->PanelDetailsCheckBox);
            PrintPreviewForm->PanelDetailsCheckBox->setChecked(checked);
        }
    };
}

// What writes stopped by a kill left behind: temporary files beside the
// settings, the update files, the language files, the registry file and,
// through the main window, the job files. They are never read as data; they
// go once this program holds its data folder, so no other instance is
// writing them.
void RemoveInterruptedWrites()
{
    RemoveLeftTemporaryFiles(ProgramPaths::ProgramDir(),
                             {QFileInfo(ProgramPaths::SettingsFile()).fileName(), UpdateFiles::Config,
                              UpdateFiles::ConfigDownload, UpdateFiles::Message, UpdateFiles::Package,
                              UpdateFiles::Signature});
    RemoveLeftTemporaryFiles(ProgramPaths::LanguageDir(), {QStringLiteral("*.lng")});
    const QFileInfo registry(TUserRegistry::DefaultPath());
    RemoveLeftTemporaryFiles(registry.absolutePath(), {registry.fileName()});
    Form1->RemoveInterruptedJobWrites();
}

} // namespace

void CreateForms(TSplashForm &splash, const TStartupStep &onStep)
{
    auto step = [&](const char *name, int gauge) {
        splash.CGauge1->SetProgress(gauge);
        splash.repaint();
        if (onStep)
            onStep(QString::fromLatin1(name), gauge);
    };

    TApplication::SetTitle(QStringLiteral("Brivanto Pro"));
    new TForm1(); // sets Form1 as it is made: its creation reads the registry
    splash.ShowVersion();
    TApplication::ProcessEvents();
    step("Form1", 10);

    SettingsForm = new TSettingsForm();
    SettingsForm->OnError = [](const QString &message) { MessageDlg(message, mtError, mbOK); };
    SettingsForm->OnApplyLanguage = [](const QString &language) {
        if (LangForm)
            LangForm->ApplyLanguage(language);
    };
    LinkSettingsDialog();
    step("SettingsForm", 15);
    new TDataModule2(Form1->DataModuleLinks()); // sets DataModule2 once it stands
    RemoveInterruptedWrites();
    splash.ShowHomePage();
    step("DataModule2", 20);
    Form4 = new TForm4();
    step("Form4", 25);
    AboutBox = new TAboutBox();
    step("AboutBox", 30);
    LangForm = new TLangForm();
    // The server's host is part of a text: set before the first language.
    LangForm->UpdateHost = SettingsForm->UpdateHost();
    step("LangForm", 60);
    Form3 = new TForm3();
    step("Form3", 70);
    ProgressForm = new TProgressForm();
    step("ProgressForm", 85);
    PrintPreviewForm = new TPrintPreviewForm();
    step("PrintPreviewForm", 90);
    // A window of the main window: it never keeps the program open.
    NewUpdatesForm = new TNewUpdatesForm(Form1);
    step("NewUpdatesForm", 95);
    DisplayOptionsForm = new TDisplayOptionsForm();
    step("DisplayOptionsForm", 100);

    // Every window's captions follow the texts from the first language on.
    Form1->BindLanguage(*LangForm);
    const std::pair<QWidget *, const char *> windows[] = {
        {SettingsForm, "SettingsForm"}, {Form4, "Form4"},         {AboutBox, "AboutBox"},
        {Form3, "Form3"},               {ProgressForm, "ProgressForm"}, {PrintPreviewForm, "PrintPreviewForm"},
        {DisplayOptionsForm, "DisplayOptionsForm"},
    };
    for (const auto &[window, form] : windows)
        BindWindowTexts(*LangForm, window, QString::fromLatin1(form));
}

void DestroyForms()
{
    Free(DisplayOptionsForm);
    Free(NewUpdatesForm);
    Free(PrintPreviewForm);
    Free(ProgressForm);
    Free(Form3);
    Free(LangForm);
    Free(AboutBox);
    Free(Form4);
    Free(DataModule2);
    Free(SettingsForm);
    Free(Form1);
}

int RunProgram(TGuardedApplication &app)
{
    auto splash = std::make_unique<TSplashForm>();
    try {
        SplashForm = splash.get();
        splash->CGauge1->SetProgress(0);
        splash->show();
        TApplication::ProcessEvents();
        CreateForms(*splash);
        // The splash stays up a moment so that it can be read.
        QThread::msleep(2000);
        SplashForm = nullptr;
        splash.reset();
        Form1->show();
    } catch (...) {
        SplashForm = nullptr;
        splash.reset();
        TApplication::HandleException(std::current_exception());
        DestroyForms();
        return 1;
    }
    const int result = app.exec();
    DestroyForms();
    return result;
}
