// The About box.
#pragma once

#include <QDialog>

namespace Ui { class AboutDlgLayout; }

namespace brelka {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

private:
    // Created in the constructor and deleted in the destructor; this dialog owns it.
    Ui::AboutDlgLayout* ui_;
};

}  // namespace brelka
