// The number field of a decimal precision with its spin buttons. The user
// may type any whole number, so that a value out of range reaches the page's
// check and its message; the arrows and the arrow keys stay within the
// range of the setting.
#pragma once

#include <QSpinBox>

namespace brelka {

class PrecisionSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit PrecisionSpinBox(QWidget* parent = nullptr);
    void setSpinRange(int lowest, int highest);
    int spinMinimum() const { return lowest_; }
    int spinMaximum() const { return highest_; }
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int lowest_ = 0;
    int highest_ = 0;
};

}  // namespace brelka
