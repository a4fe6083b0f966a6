#pragma once
// The preview of a CSV import (dialog 161): what was detected in the file (separator, encoding,
// the program's own layout or the columns recognised by name, the number of entries), which field
// each column of the file goes to, and the first entries as they will be stored. Import (OK) goes
// on; Cancel, Escape or closing the window stops before anything is written.

#include "list/CsvImportPlan.h"
#include "services/CTranslation.h"
#include "ui/Dialog.h"

namespace corvana {

class CCsvImportPreview : public ui::Dialog {
public:
    // The dialog's layout (CCsvImportPreviewTemplate.cpp) and its controls.
    static constexpr int kTemplateId = 161;
    static const ui::DialogTemplate& Template();
    static constexpr int kSeparatorId = 1301;
    static constexpr int kEncodingId = 1302;
    static constexpr int kLayoutId = 1303;
    static constexpr int kColumnsId = 1304;
    static constexpr int kEntriesId = 1305;
    static constexpr int kRowsId = 1306;

    // How many entries the preview shows.
    static constexpr int kShownEntries = 10;

    // REQUIRES: plan and translation outlive the dialog.
    CCsvImportPreview(const CsvImportPlan& plan, const CTranslation& translation);

    // Shows the preview modally; true when the user chose to import.
    [[nodiscard]] static bool Confirm(const CsvImportPlan& plan, const CTranslation& translation,
                                      ui::Dialog* parent = nullptr);

protected:
    bool OnInitDialog() override;

private:
    void FillTexts();
    void FillColumns();
    void FillRows();

    const CsvImportPlan& m_plan;
    const CTranslation& m_translation;
};

}  // namespace corvana
