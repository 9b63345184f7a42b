#include "filetran/run_log.h"

#include "filetran/record_text.h"

namespace meltro {

RunLog::RunLog(FileTranRecord& record, std::string_view grid_path)
    : record_(record), path_(record_text(record.log_file)), mode_(record_text(record.log_mode)) {
    messages_.grid_path = grid_path;
    messages_.input_path = record_text(record.input_file);
    messages_.output_path = record_text(record.output_file);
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

void RunLog::write(const char* text) { MELTRO_PrintLogFile(path_.c_str(), mode_.c_str(), text); }

}  // namespace meltro
