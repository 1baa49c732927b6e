/*
 * Connects the catalogue's text targets to the live controls of one window. BindWindowTexts walks
 * TLangForm::Catalogue and keeps the targets of the given form. For each, it finds the component
 * among the window's descendants and picks a setter by property and by control kind. Status bars
 * and radio groups get setters defined here; other controls get the general setters from LangUnit.
 * Targets without a control, or without a fitting setter, stay unbound and are reported once each.
 */
#include "LangBinding.h"

#include "RadioGroup.h"
#include "StatusBar.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>

namespace {

// An empty component name means the window itself. Otherwise findChild searches all descendants
// and returns the first object with that name.
QObject *FindComponent(QWidget *window, const QString &component)
{
    if (component.isEmpty())
        return window;
    return window->findChild<QObject *>(component);
}

// A status bar shows its caption in panel 0, shortened to fit its screen. The QPointer makes the
// setter do nothing once the bar is destroyed.
TLangForm::TTextSetter CaptionSetter(QObject *control)
{
    if (auto *bar = dynamic_cast<TStatusBar *>(control)) {
        QPointer<TStatusBar> b(bar);
        return [b](const QString &text) {
            if (b)
                b->SetPanelText(0, LangShownText(text, b->font(), b->screen()));
        };
    }
    return LangCaptionSetter(control);
}

// Refills a radio group's items, each shortened to fit, and then restores the previous index only
// when keepSelection asks for it; otherwise nothing is selected. Any other control that is not a
// combo box gets an empty setter and is reported as missing.
TLangForm::TItemsSetter ItemsSetter(QObject *control)
{
    if (auto *group = dynamic_cast<TRadioGroup *>(control)) {
        QPointer<TRadioGroup> g(group);
        return [g](const QStringList &items, bool keepSelection) {
            if (!g)
                return;
            const int index = g->ItemIndex();
            QStringList shown;
            for (const QString &item : items)
                shown << LangShownText(item, g->font(), g->screen());
            g->SetItems(shown);
            g->SetItemIndex(keepSelection ? index : -1);
        };
    }
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return LangComboItemsSetter(combo);
    return {};
}

} // namespace

// Calls Catalogue, which reruns the whole language sequence, so each call rebuilds the full target
// list.
QStringList BindWindowTexts(TLangForm &lang, QWidget *window, const QString &form)
{
    QStringList missing;
    for (const TLangUse &use : TLangForm::Catalogue()) {
        const TLangTarget &t = use.Target;
        if (t.Form != form)
            continue;
        QObject *control = FindComponent(window, t.Component);
        TLangForm::TTextSetter set;
        TLangForm::TItemsSetter setItems;
        if (control) {
            if (t.Prop == TLangProp::Caption)
                set = CaptionSetter(control);
            else if (t.Prop == TLangProp::Hint)
                set = LangHintSetter(control);
            else if (t.Prop == TLangProp::Items)
                setItems = ItemsSetter(control);
        }
        // A target with TLangProp::Text gets neither setter, so such targets are reported as
        // missing as well.
        if (set)
            lang.Bind(window, t.Form, t.Component, t.Prop, std::move(set));
        else if (setItems)
            lang.BindItems(window, t.Form, t.Component, std::move(setItems));
        else if (!missing.contains(t.Component))
            missing << t.Component;
    }
    return missing;
}
