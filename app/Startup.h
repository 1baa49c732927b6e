#pragma once
// Start-up and shut-down of the program: the splash window, the long-lived
// windows and the data module in their fixed order, the message loop, and
// their destruction in the reverse order.

#include <QString>

#include <functional>

class TGuardedApplication;
class TSplashForm;

// Told after each window is made: its name and the splash gauge's value.
using TStartupStep = std::function<void(const QString &name, int gauge)>;

// Sets the title and creates the main window, the settings store, the data
// module, the stock picker, the about window, the texts, the materials
// editor, the progress window, the print preview, the update window and
// the plan-style dialog, moving the gauge from 10 to 100; then binds every
// window's texts. Raises when one cannot be made (what exists is then left
// for DestroyForms).
void CreateForms(TSplashForm &splash, const TStartupStep &onStep = {});

// Destroys whatever CreateForms made, the last made first.
void DestroyForms();

// The whole program: start-up, the two-second splash, the message loop,
// shut-down. A start-up that fails shows why and returns 1.
int RunProgram(TGuardedApplication &app);
