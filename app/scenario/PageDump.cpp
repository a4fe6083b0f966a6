/*
 * Renders a dialog as transcript lines for scenario runs. A page line gives the template id. Each
 * control then gets a line with its id, kind word, quoted text or spin range, and state words. The
 * rows of a list, the items of a tree and the choices of a combo box follow directly under their
 * control's line. A kind the switch lacks prints as "?".
 */
#include "app/scenario/PageDump.h"

#include "ui/headless/HeadlessHost.h"

namespace corvana::scenario {
namespace {

const char* KindName(ui::ControlKind kind) {
    switch (kind) {
        // Both button kinds print the same word, so the dump does not tell the default button
        // apart.
        case ui::ControlKind::Button:
        case ui::ControlKind::DefaultButton:
            return "button";
        case ui::ControlKind::CheckBox:
            return "checkbox";
        case ui::ControlKind::Label:
            return "label";
        case ui::ControlKind::GroupBox:
            return "group";
        case ui::ControlKind::Edit:
            return "edit";
        case ui::ControlKind::ListView:
            return "list";
        case ui::ControlKind::TreeView:
            return "tree";
        case ui::ControlKind::UpDown:
            return "updown";
        case ui::ControlKind::ComboBox:
            return "combo";
        case ui::ControlKind::TabControl:
            return "tabs";
        case ui::ControlKind::Icon:
            return "icon";
    }
    return "?";
}

std::string States(const ui::Control& control) {
    std::string states;
    // Checked is reported only for check boxes. State words come in the fixed order checked,
    // disabled, hidden, each with a leading space.
    if (control.kind() == ui::ControlKind::CheckBox && control.checked())
        states += " checked";
    if (!control.enabled())
        states += " disabled";
    if (!control.visible())
        states += " hidden";
    return states;
}

// One columns line lists each quoted heading with its width. Then each row gets a line with every
// cell quoted, and is flagged when it is selected or is the selection mark.
void DumpList(const ui::ListView& list, std::vector<std::string>& lines) {
    std::string columns = "columns";
    for (int c = 0; c < list.ColumnCount(); ++c) {
        columns +=
            " " + ui::Quoted(list.column(c).heading) + "=" + std::to_string(list.column(c).width);
    }
    lines.push_back(columns);
    for (int row = 0; row < list.ItemCount(); ++row) {
        std::string line = "row " + std::to_string(row);
        for (int c = 0; c < list.ColumnCount(); ++c)
            line += " " + ui::Quoted(list.ItemText(row, c));
        if (list.IsSelected(row))
            line += " selected";
        if (list.selectionMark() == row)
            line += " mark";
        lines.push_back(line);
    }
}

// Items are listed flat by index, with checked or unchecked always spelled out.
void DumpTree(const ui::TreeView& tree, std::vector<std::string>& lines) {
    for (int i = 0; i < tree.ItemCount(); ++i) {
        lines.push_back("item " + std::to_string(i) + " " + ui::Quoted(tree.item(i).text) +
                        (tree.item(i).checked ? " checked" : " unchecked"));
    }
}

}  // namespace

std::vector<std::string> DumpDialog(const ui::Dialog& dialog) {
    std::vector<std::string> lines;
    lines.push_back("page " + std::to_string(dialog.templ().id));
    for (const auto& control : dialog.controls()) {
        std::string line =
            "control " + std::to_string(control->id()) + " " + KindName(control->kind());
        // An up-down shows its range as lower..upper in place of text. Lists and trees show no
        // text, because their content follows on lines of its own.
        if (auto* spin = dynamic_cast<const ui::UpDown*>(control.get())) {
            line += " " + std::to_string(spin->lower()) + ".." + std::to_string(spin->upper());
        } else if (control->kind() != ui::ControlKind::ListView &&
                   control->kind() != ui::ControlKind::TreeView) {
            line += " " + ui::Quoted(control->text());
        }
        lines.push_back(line + States(*control));
        // The detail lines are pushed right after the control's own line, so they sit under that
        // control in the transcript.
        if (auto* list = dynamic_cast<const ui::ListView*>(control.get()))
            DumpList(*list, lines);
        if (auto* tree = dynamic_cast<const ui::TreeView*>(control.get()))
            DumpTree(*tree, lines);
        if (auto* combo = dynamic_cast<const ui::ComboBox*>(control.get())) {
            for (const auto& item : combo->items())
                lines.push_back("choice " + ui::Quoted(item));
        }
    }
    return lines;
}

}  // namespace corvana::scenario
