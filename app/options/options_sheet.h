// COptions: the property sheet "Options" with the pages "View", "Interactive
// Output" and "Log File". OK applies every changed page and closes, Apply
// applies them and keeps the sheet open, Cancel closes and keeps nothing
// that was not applied. A page whose fields are refused keeps the user on
// it, with the message, whether the user leaves it for another page or
// presses OK or Apply. Help and F1 open the topic of the page in front.
#pragma once

#include <array>
#include <functional>

#include "options/options_form.h"
#include "shell/helpful_dialog.h"

class QPushButton;
class QTabWidget;

namespace Ui { class OptionsSheetLayout; }

namespace brelka {

class OptionsPage;
class CPage1;
class CPage2;
class CPage3;

class COptions : public HelpfulDialog {
    Q_OBJECT
public:
    // Opens on `startPage` (0 View, 1 Interactive Output, 2 Log File).
    COptions(const OptionsValues& values, int startPage, QWidget* parent = nullptr);
    ~COptions() override;

    // Called by Apply and OK with the pages' values and the pages changed
    // since the sheet opened or was last applied.
    using Applier = std::function<void(const OptionsValues&, const ChangedPages&)>;
    void setApplier(Applier applier) { applier_ = std::move(applier); }
    // Checked at Apply and OK over all pages, before the applier.
    using FileCheck = std::function<std::optional<PageProblem>(const OptionsValues&)>;
    void setFileCheck(FileCheck check) { fileCheck_ = std::move(check); }

    // The index of the page the user last left (by another page or by OK);
    // 0 until one is left.
    int lastPage() const { return lastPage_; }
    OptionsValues values() const;

    CPage1* viewPage() const { return view_; }
    CPage2* outputPage() const { return output_; }
    CPage3* logPage() const { return log_; }
    QTabWidget* tabs() const;

    void accept() override;

private:
    OptionsPage* page(int index) const;
    void pageSwitched(int index);
    // Takes the front page's controls; false after the refusal.
    bool takeFrontPage();
    void refuse(OptionsPage* page, const FieldProblem& problem);
    // False when a page was refused.
    bool apply();
    void updateApply();

    Ui::OptionsSheetLayout* ui_;
    CPage1* view_;
    CPage2* output_;
    CPage3* log_;
    Applier applier_;
    FileCheck fileCheck_;
    int lastPage_ = 0;
    int front_ = 0;
};

}  // namespace brelka
