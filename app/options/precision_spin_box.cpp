#include "options/precision_spin_box.h"

#include <QLineEdit>

#include <algorithm>

namespace brelka {

PrecisionSpinBox::PrecisionSpinBox(QWidget* parent) : QSpinBox(parent) {
    // Digits only, as many as a number field takes; the range is checked
    // when the user leaves the page.
    setRange(0, 999999999);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

void PrecisionSpinBox::setSpinRange(int lowest, int highest) {
    lowest_ = lowest;
    highest_ = highest;
}

void PrecisionSpinBox::stepBy(int steps) {
    setValue(std::clamp(value() + steps, lowest_, highest_));
    selectAll();
}

QAbstractSpinBox::StepEnabled PrecisionSpinBox::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (isReadOnly()) return enabled;
    if (value() < highest_) enabled |= StepUpEnabled;
    if (value() > lowest_) enabled |= StepDownEnabled;
    return enabled;
}

}  // namespace brelka
