/*
 * Lets the user open a grid, choose a region and a layout, and write that part to a file while the
 * window stays responsive. A change of grid, limits or layout leads to replan, which reads the
 * widgets anew and derives plan_, the texts, the frame's marks and the button's state.
 * startExtraction hands source_ and plan_ to a worker thread; pollWorker, driven by a timer, shows
 * the progress and joins it. worker_.joinable() marks a run: until the join, openGrid, replan and
 * startExtraction refuse, which keeps the shared source and plan unchanged.
 */
#include "extractor_window.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "grid_frame_widget.h"
#include "grid_writer.h"

namespace pruvan {

namespace {

// The edit has no parent yet; it gets one when its layout is installed in the window.
QLineEdit* limitEdit(const char* name, const QString& tip) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setToolTip(tip);
    edit->setPlaceholderText(tip);
    return edit;
}

}  // namespace

ExtractorWindow::ExtractorWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(tr("Pruvan - grid extractor"));

    frame_ = new GridFrameWidget;
    north_ = limitEdit("northEdit", tr("e.g. -37.5 or 37 30 00 S"));
    south_ = limitEdit("southEdit", tr("e.g. -38.25 or 38 15 00 S"));
    west_ = limitEdit("westEdit", tr("e.g. 144.5 or 144 30 00 E"));
    east_ = limitEdit("eastEdit", tr("e.g. 145.5 or 145 30 00 E"));
    layout_ = new QComboBox;
    layout_->setObjectName("layoutCombo");
    // The order counts: setOutputLayout and outputLayout take index 1 as ASCII and 0 as binary.
    // Adding the items before the combo is connected keeps the first one from setting off replan
    // while the labels do not exist yet.
    layout_->addItem(tr("Binary (.gsb)"));
    layout_->addItem(tr("ASCII (.asc)"));
    gridLabel_ = new QLabel;
    gridLabel_->setObjectName("gridLabel");
    gridLabel_->setWordWrap(true);
    problemLabel_ = new QLabel;
    problemLabel_->setObjectName("problemLabel");
    problemLabel_->setWordWrap(true);
    problemLabel_->setStyleSheet("color: #b01010;");
    planLabel_ = new QLabel;
    planLabel_->setObjectName("planLabel");
    planLabel_->setWordWrap(true);
    sizeLabel_ = new QLabel;
    sizeLabel_->setObjectName("sizeLabel");
    extractButton_ = new QPushButton(tr("&Extract..."));
    extractButton_->setObjectName("extractButton");
    progress_ = new QProgressBar;
    progress_->setObjectName("progressBar");
    progress_->setRange(0, 100);
    progress_->setValue(0);
    statusLabel_ = new QLabel;
    statusLabel_->setObjectName("statusLabel");
    statusLabel_->setWordWrap(true);

    auto* limits = new QGroupBox(tr("Region"));
    auto* form = new QFormLayout(limits);
    form->addRow(tr("&North:"), north_);
    form->addRow(tr("&South:"), south_);
    form->addRow(tr("&West:"), west_);
    form->addRow(tr("E&ast:"), east_);
    form->addRow(problemLabel_);

    auto* output = new QGroupBox(tr("Grid to be written"));
    auto* outputForm = new QFormLayout(output);
    outputForm->addRow(tr("&Layout:"), layout_);
    outputForm->addRow(tr("Size:"), sizeLabel_);
    outputForm->addRow(planLabel_);

    auto* side = new QVBoxLayout;
    side->addWidget(gridLabel_);
    side->addWidget(limits);
    side->addWidget(output);
    side->addStretch(1);
    side->addWidget(extractButton_);

    auto* top = new QHBoxLayout;
    top->addWidget(frame_, 1);
    auto* sideWidget = new QWidget;
    sideWidget->setLayout(side);
    // A fixed width keeps the panel steady as its wrapped labels change; the frame, with stretch
    // 1, takes the remaining width.
    sideWidget->setFixedWidth(sideWidget->fontMetrics().averageCharWidth() * 42);
    top->addWidget(sideWidget);

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(top, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(statusLabel_, 1);
    bottom->addWidget(progress_);
    whole->addLayout(bottom);
    // setTabOrder needs both widgets in the same window, so it follows the layouts that put them
    // there.
    setTabOrder(north_, south_);
    setTabOrder(south_, west_);
    setTabOrder(west_, east_);
    setTabOrder(east_, layout_);
    setTabOrder(layout_, extractButton_);

    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &ExtractorWindow::pollWorker);
    for (QLineEdit* edit : {north_, south_, west_, east_})
        connect(edit, &QLineEdit::editingFinished, this, &ExtractorWindow::limitsEdited);
    connect(layout_, &QComboBox::currentIndexChanged, this, &ExtractorWindow::replan);
    connect(frame_, &GridFrameWidget::regionDragged, this, &ExtractorWindow::setRegion);
    connect(extractButton_, &QPushButton::clicked, this, &ExtractorWindow::chooseOutputAndExtract);
    // With no source yet, this shows the hint, a dash for the size and a disabled button.
    replan();
}

// The stop flag is set before the join, so the worker's next progress call returns false. The join
// must come before the members go: the worker uses source_ and plan_, and destroying a joinable
// std::thread ends the program.
ExtractorWindow::~ExtractorWindow() {
    // A run still writing stops, and leaves no partial grid behind.
    stopWorker_.store(true);
    if (worker_.joinable()) worker_.join();
    // The child widgets outlive this part of the window: a line edit losing
    // its focus while they go must not call back into it.
    for (QObject* sender : std::initializer_list<QObject*>{north_, south_, west_, east_, layout_, frame_, timer_})
        disconnect(sender, nullptr, this, nullptr);
}

std::optional<std::string> ExtractorWindow::openGrid(const std::string& path) {
    if (worker_.joinable()) return std::string("A grid is being written; wait until it is done.");
    try {
        source_ = std::make_unique<meltro::extract::SourceGrid>(meltro::extract::SourceGrid::open(path));
    } catch (const meltro::extract::GridError& e) {
        // When open throws, source_ still holds the former grid, so it is dropped here. The
        // frame's pointer goes with it, since it points into that grid's headers.
        source_.reset();
        frame_->setGrid(nullptr);
        replan();
        return std::string(e.what());
    }
    const GridHeaders& h = source_->headers();
    // The frame keeps this pointer, so it has to be set again whenever source_ is replaced.
    frame_->setGrid(&h);
    const char* layout = h.layout == meltro::extract::SourceLayout::Ascii ? "ASCII"
                         : h.layout == meltro::extract::SourceLayout::Binary ? "Binary"
                                                                              : "Binary (Australian)";
    // The label shows rich text, so the file name and the header's texts are escaped; a "<" in
    // them would otherwise be read as markup.
    gridLabel_->setText(tr("<b>%1</b><br>%2, version %3, %4 to %5, %6 sub-grids, %7")
                            .arg(QString::fromStdString(path).section('/', -1).toHtmlEscaped(), layout,
                                 QString::fromStdString(meltro::extract::trimmed(h.version)).toHtmlEscaped(),
                                 QString::fromStdString(meltro::extract::trimmed(h.system_f)).toHtmlEscaped(),
                                 QString::fromStdString(meltro::extract::trimmed(h.system_t)).toHtmlEscaped())
                            .arg(h.sub_grids.size())
                            .arg(QString::fromStdString(size_text(source_->length()))));
    setWindowTitle(tr("Pruvan - grid extractor - %1").arg(QString::fromStdString(path).section('/', -1)));
    replan();
    return std::nullopt;
}

// The region takes effect through its texts: replan parses them again, so the plan follows what
// the fields show. setText does not emit editingFinished, hence the direct call, made once after
// all four fields are set.
void ExtractorWindow::setRegion(const Region& region) {
    const LimitTexts texts = limit_texts(region);
    north_->setText(QString::fromStdString(texts.north));
    south_->setText(QString::fromStdString(texts.south));
    west_->setText(QString::fromStdString(texts.west));
    east_->setText(QString::fromStdString(texts.east));
    replan();
}

// Uses the region that the last replan gave the frame, so a call to setRegion has to come first.
void ExtractorWindow::closeUpOnRegion() { frame_->closeUpOnRegion(); }

// A changed index reaches replan through the combo's signal; setting the current index again does
// nothing.
void ExtractorWindow::setOutputLayout(OutputLayout layout) { layout_->setCurrentIndex(layout == OutputLayout::Ascii ? 1 : 0); }

OutputLayout ExtractorWindow::outputLayout() const {
    return layout_->currentIndex() == 1 ? OutputLayout::Ascii : OutputLayout::Binary;
}

void ExtractorWindow::limitsEdited() { replan(); }

// Starts by dropping the old plan, so limits that cannot be read leave nothing to extract. After a
// run, pollWorker calls this once more and so picks up values set in the meantime.
void ExtractorWindow::replan() {
    // The worker reads the plan and the source while it runs.
    if (worker_.joinable()) return;
    plan_.reset();
    std::optional<Region> region;
    // Four empty fields get a hint; as soon as one holds text, the reason from read_limits is
    // shown instead.
    const bool typed = !(north_->text().isEmpty() && south_->text().isEmpty() && west_->text().isEmpty() &&
                         east_->text().isEmpty());
    const auto limits = read_limits({north_->text().toStdString(), south_->text().toStdString(),
                                     west_->text().toStdString(), east_->text().toStdString()});
    if (const Region* r = std::get_if<Region>(&limits)) {
        region = *r;
        problemLabel_->clear();
    } else {
        problemLabel_->setText(typed ? QString::fromStdString(std::get<std::string>(limits))
                                     : tr("Type the four limits, or drag a rectangle on the frame."));
    }

    std::vector<bool> kept;
    std::vector<Frame> written;
    if (source_ && region) {
        plan_ = meltro::extract::plan_extraction(source_->headers(), *region, outputLayout());
        // Runs parallel to the headers' sub-grids: with three of them and a single crop whose
        // source is 1, it ends as false, true, false.
        kept.assign(source_->headers().sub_grids.size(), false);
        for (const auto& crop : plan_->sub_grids) {
            kept[crop.source] = true;
            written.push_back(written_block(source_->headers().sub_grids[crop.source], crop));
        }
        const std::string note = layout_note(source_->headers().layout, outputLayout());
        planLabel_->setText(QString::fromStdString(plan_text(source_->headers(), *plan_) + (note.empty() ? "" : "\n\n" + note)));
        // A plan can exist and still be empty, when the region meets no sub-grid; the button then
        // stays disabled too.
        sizeLabel_->setText(plan_->empty() ? tr("nothing to write")
                                           : QString::fromStdString(size_text(
                                                 meltro::extract::output_size(source_->headers(), *plan_, outputLayout()))));
    } else {
        planLabel_->clear();
        sizeLabel_->setText(tr("-"));
    }
    // Called in both cases: without a plan the empty vectors clear the frame's marks, while a
    // valid region is drawn even before a grid is open.
    frame_->setRegion(region, kept, written);
    extractButton_->setEnabled(plan_ && !plan_->empty() && !worker_.joinable());
}

void ExtractorWindow::chooseOutputAndExtract() {
    if (!source_ || !plan_ || plan_->empty()) return;
    const OutputLayout layout = outputLayout();
    const QString filter = layout == OutputLayout::Ascii ? tr("NTv2 ASCII Grid File (*.asc)")
                                                         : tr("NTv2 Binary Grid File (*.gsb)");
    QString chosen = QFileDialog::getSaveFileName(
        this, tr("Extract the region to..."), QString::fromStdString(proposed_output(source_->path(), layout)), filter);
    if (chosen.isEmpty()) return;
    const QString extension = layout == OutputLayout::Ascii ? ".asc" : ".gsb";
    // The comparison ignores case, so map.GSB stays as it is; map becomes map.gsb, and map.asc
    // becomes map.asc.gsb for the binary layout.
    if (!chosen.endsWith(extension, Qt::CaseInsensitive)) chosen += extension;
    startExtraction(chosen.toStdString());
}

bool ExtractorWindow::startExtraction(const std::string& output) {
    if (!source_ || !plan_ || plan_->empty() || worker_.joinable()) return false;
    output_ = output;
    percent_.store(0);
    // Must be reset before the thread starts: a flag left true by the last run would make the
    // first poll join at once and block the window until the writing ends.
    workerDone_.store(false);
    stopWorker_.store(false);
    workerFailure_.clear();
    progress_->setValue(0);
    statusLabel_->setText(tr("Writing %1...").arg(QString::fromStdString(output)));
    for (QWidget* w : std::initializer_list<QWidget*>{north_, south_, west_, east_, layout_, extractButton_, frame_})
        w->setEnabled(false);

    // The worker owns nothing of the window: the source, plan and layout it
    // uses do not change while it runs (the inputs are disabled).
    const OutputLayout layout = outputLayout();
    // `output` and `layout` are copied into the thread, which therefore reads no widget. An
    // exception leaving the thread function would end the program, so its text is kept for
    // pollWorker.
    worker_ = std::thread([this, output, layout] {
        try {
            meltro::extract::write_extraction(*source_, *plan_, output, layout, [this](double percent) {
                // Relaxed order is enough for a number that is only displayed.
                percent_.store(percent, std::memory_order_relaxed);
                return !stopWorker_.load(std::memory_order_relaxed);
            });
        } catch (const std::exception& e) {
            workerFailure_ = e.what();
        }
        // Stored last: the release pairs with the acquire in pollWorker, so whoever sees true also
        // sees the finished workerFailure_.
        workerDone_.store(true, std::memory_order_release);
    });
    timer_->start();
    return true;
}

void ExtractorWindow::pollWorker() {
    progress_->setValue(static_cast<int>(percent_.load(std::memory_order_relaxed)));
    if (!workerDone_.load(std::memory_order_acquire)) return;
    // The order matters. The timer stops first, because the message box runs an event loop in
    // which further ticks would join the thread again. The join precedes replan, which does
    // nothing while worker_ is joinable.
    timer_->stop();
    worker_.join();
    // The Extract button is left out: replan enables it only if there is something to write.
    for (QWidget* w : std::initializer_list<QWidget*>{north_, south_, west_, east_, layout_, frame_}) w->setEnabled(true);
    replan();
    // An empty failure text is the only sign of success.
    const bool succeeded = workerFailure_.empty();
    const QString message = succeeded ? tr("The grid for the region was written to %1.").arg(QString::fromStdString(output_))
                                      : QString::fromStdString(workerFailure_);
    progress_->setValue(succeeded ? 100 : 0);
    statusLabel_->setText(message);
    // The box is modal, so on a visible window the signal goes out after the user has closed it.
    showFinished(succeeded, message);
    emit extractionFinished(succeeded, message);
}

void ExtractorWindow::showFinished(bool succeeded, const QString& message) {
    // Only for a run the user started here; a scripted run reads the signal.
    if (!isVisible()) return;
    if (succeeded)
        QMessageBox::information(this, tr("Extraction success"), message);
    else
        QMessageBox::warning(this, tr("Extraction failure"), message);
}

}  // namespace pruvan
