#include "filetran/run_log.h"

#include <string_view>

#include "filetran/log_text.h"
#include "filetran/record_text.h"

namespace meltro {

RunLog::RunLog(FileTranRecord& record, std::string_view grid_path)
    : record_(record), path_(record_text(record.log_file)), mode_(record_text(record.log_mode)) {
    messages_.grid_path = grid_path;
    messages_.input_path = record_text(record.input_file);
    messages_.output_path = record_text(record.output_file);
    messages_.log_path = path_;
}

void RunLog::report(int code, const char* line) {
    record_.status = code;
    messages_.compose(code, line);
    write(messages_.message.c_str());
}

void RunLog::report_record(const char* line) {
    messages_.compose(record_.status, line);
    write(messages_.message.c_str());
}

RunLog::~RunLog() {
    if (appending_ != nullptr) std::fclose(appending_);
}

void RunLog::write(const char* text) {
    // Mode "w" replaces the log at every report, as the log writer does.
    if (mode_ != "a") {
        if (MELTRO_PrintLogFile(path_.c_str(), mode_.c_str(), text) != 1) write_failed_ = true;
        return;
    }
    // A log that could not be opened stays unwritten for the run, as it
    // would be report by report.
    if (appending_ == nullptr && !open_failed_) {
        appending_ = std::fopen(path_.c_str(), "a");
        open_failed_ = appending_ == nullptr;
    }
    if (appending_ == nullptr) {
        write_failed_ = true;
        return;
    }
    // A report holds no date marker as a rule: written as it stands.
    const std::string_view plain = text != nullptr ? std::string_view(text) : std::string_view();
    if (plain.find(kDateMarker) == std::string_view::npos) {
        if (plain.empty()) return;
        if (std::fwrite(plain.data(), 1, plain.size(), appending_) != plain.size()) write_failed_ = true;
        return;
    }
    const std::string body = log_text(text);
    if (std::fwrite(body.data(), 1, body.size(), appending_) != body.size()) write_failed_ = true;
}

bool RunLog::complete() {
    if (appending_ != nullptr) {
        if (std::fflush(appending_) != 0) write_failed_ = true;
        if (std::fclose(appending_) != 0) write_failed_ = true;
        appending_ = nullptr;
    }
    return !write_failed_;
}

}  // namespace meltro
