/*
 * Answers the model window's commands from a few public fields, which tests preset or read back. A
 * set-up call stores its whole argument, and the group window's set-up also updates the code and
 * spin value that the getters report to later commands. Collapsing resets the tags and the code
 * but leaves the stored set-ups, the spin value and the log. Tests clear the log themselves
 * between steps.
 */
#pragma once
// A recording stand-in for the entry tool windows as the model window's
// commands drive them: it keeps the tags and the group window's code as the
// windows would, and logs every call.

#include <QStringList>
#include <map>

#include "core/neighbours.h"
#include "core/quiet_services.h"

namespace kelta::test {

struct FakeEntry : QuietEntryWindows {
    QStringList log;
    std::map<int, int> tags; // form -> tag
    int code = 0, spin = 1;
    bool support2D = false;
    // Empty until the first set-up, then the latest one, even after a collapse.
    std::optional<GroupWindowSetup> group;
    std::optional<CopyWindowSetup> copy;
    // A form has an entry only once SetNoNumbering was called for it, and that call is not logged.
    std::map<int, bool> noNumbering;
    QStringList groupList;
    QString dimensionCaption;

    // A form never toggled reads as 0, the same as after a collapse.
    int ToolWindowTag(int form) const override {
        const auto t = tags.find(form);
        return t == tags.end() ? 0 : t->second;
    }
    void CollapseToolWindows() override {
        log << "collapse";
        tags.clear();
        code = 0;
    }
    void ToolWindowPanel3Click(int form) override {
        log << QStringLiteral("toggle %1").arg(form);
        // The first toggle creates the tag as 0 and makes it 1; the next returns it to 0.
        tags[form] = tags[form] ? 0 : 1;
    }
    void ActivateToolWindow(int form) override { log << QStringLiteral("activate %1").arg(form); }
    void BringToolWindowToFront(int form) override { log << QStringLiteral("front %1").arg(form); }
    void SetNoNumbering(int form, bool on) override { noNumbering[form] = on; }
    int GroupWindowCommand() const override { return code; }
    int GroupWindowSpinValue() const override { return spin; }
    void SetUpGroupWindow(const GroupWindowSetup& s) override {
        log << QStringLiteral("set up %1").arg(s.Code);
        group = s;
        code = s.Code;
        // Without a Spin in the set-up the earlier value stays. With spin at 50000, a set-up
        // carrying 4 makes it 4.
        if (s.Spin) spin = s.Spin->Value;
    }
    void ShowGroupWindow() override { log << "shown"; }
    void SetGroupWindowSpinValue(int v) override {
        log << QStringLiteral("spin %1").arg(v);
        spin = v;
    }
    void SetUpCopyWindow(const CopyWindowSetup& s) override {
        log << (s.Move ? "set up move" : "set up copy");
        copy = s;
    }
    void FocusMoveButton() override { log << "focus move"; }
    // The model is left untouched; only the request is logged, as in "delete 0 ALL".
    void UsunGrupe(ModelStore&, int kinds, const QString& g) override {
        log << QStringLiteral("delete %1 %2").arg(kinds).arg(g);
    }
    void ShowGroupList(const QStringList& names, const std::vector<bool>&, const QPoint&) override {
        log << "group list";
        groupList = names;
    }
    void Wybierzwszystkiegrupy(ModelStore&) override { log << "all groups"; }
    // Kept outside the log, so exact log comparisons don't see it.
    void ShowDimensionBar(const QString& caption) override { dimensionCaption = caption; }
    bool Support2DVisible() const override { return support2D; }
    void SetSupport2DTag(int object) override { log << QStringLiteral("2D tag %1").arg(object); }
    void ShowSupport2D() override {
        log << "2D shown";
        support2D = true;
    }
    void FocusSupport2D() override { log << "2D focus"; }
    void CloseSupport2D() override { support2D = false; }
    void HideFloatingLabel() override { log << "label hidden"; }
};

} // namespace kelta::test
