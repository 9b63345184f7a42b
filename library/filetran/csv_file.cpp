#include "filetran/csv_file.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "filetran/number_scan.h"
#include "filetran/point_writers.h"
#include "filetran/record_pipeline.h"
#include "geodesy/angles.h"
#include "meltro_zone.h"
#include "text/printf_format.h"

namespace meltro {
namespace {

// A value the reader presets and a field never legitimately holds: still
// there after the split, the field is taken as missing.
constexpr int kMissingWhole = -999;
constexpr double kMissing = -999.0;
constexpr double kNoZone = -1.0;

// Fields needed by each layout (grid input needs its zone as well).
constexpr std::size_t kSeparatedDmsFields = 7;
constexpr std::size_t kSeparatedDminFields = 5;
constexpr std::size_t kTwoNumberFields = 3;

// Bit i of a split's not-number mask: the number of target i.
constexpr std::uint32_t field_bit(std::size_t i) { return std::uint32_t{1} << i; }

// The fields of one record; its texts are views of the line.
struct CsvRecord {
    std::string_view identifier, short_field, datum_label, long_field;
    int latitude_degrees = kMissingWhole, longitude_degrees = kMissingWhole;
    int latitude_minutes = kMissingWhole, longitude_minutes = kMissingWhole;
    double latitude_decimal_minutes = kMissing, longitude_decimal_minutes = kMissing;
    double latitude_seconds = kMissing, longitude_seconds = kMissing;
    double zone = kNoZone;
    // What quoted texts among them view: the run's, kept from record to
    // record.
    CsvUnquotedTexts* unquoted = nullptr;
    // A carried text was longer than the reader keeps.
    bool text_cut = false;
};

// Whether the split cut a carried text of the layout (its identifier,
// short and long field) to the characters the reader keeps.
bool cut_carried_text(const CsvSplitNotes& notes, std::size_t identifier, std::size_t short_field,
                      std::size_t long_field) {
    return (notes.texts_cut & (field_bit(identifier) | field_bit(short_field) | field_bit(long_field))) != 0;
}

// A packed angle from separate fields; degrees of 0 or less subtract the
// minutes and seconds, so "-0, 30, 0" keeps its sign (and so does "0, 30,
// 0", which reads as south or west).
double packed_angle(int degrees, double minutes, double seconds) {
    return degrees > 0 ? degrees + minutes / 100.0 + seconds / 10000.0
                       : degrees - minutes / 100.0 - seconds / 10000.0;
}


int read_separated_dms(std::string_view line, CsvRecord& f, TransformPoint& p) {
    const std::array<CsvTarget, 11> targets{
        &f.identifier,        &f.latitude_degrees,  &f.latitude_minutes,  &f.latitude_seconds,
        &f.longitude_degrees, &f.longitude_minutes, &f.longitude_seconds, &f.short_field,
        &f.zone,              &f.datum_label,       &f.long_field};
    CsvSplitNotes notes;
    if (split_csv_fields(line, targets, &notes, f.unquoted) < kSeparatedDmsFields) return ST_CSV_FIELDS;
    if (notes.broken_quotes) return ST_NOT_EXTRACTED;
    f.text_cut = cut_carried_text(notes, 0, 7, 10);
    constexpr std::uint32_t kAngleFields =
        field_bit(1) | field_bit(2) | field_bit(3) | field_bit(4) | field_bit(5) | field_bit(6);
    if (notes.not_numbers & kAngleFields) return ST_NOT_NUMERIC;
    if (f.latitude_degrees == kMissingWhole || f.latitude_minutes == kMissingWhole ||
        f.latitude_seconds == kMissing || f.longitude_degrees == kMissingWhole ||
        f.longitude_minutes == kMissingWhole || f.longitude_seconds == kMissing)
        return ST_CSV_FIELDS;
    if (f.latitude_degrees == 0 && f.latitude_minutes == 0 && f.latitude_seconds == 0.0 &&
        f.longitude_degrees == 0 && f.longitude_minutes == 0 && f.longitude_seconds == 0.0)
        return ST_NO_DATA;
    if (!is_sexagesimal(f.latitude_minutes, f.latitude_seconds) ||
        !is_sexagesimal(f.longitude_minutes, f.longitude_seconds))
        return ST_NOT_NUMERIC;
    p.coordinate1 = packed_angle(f.latitude_degrees, f.latitude_minutes, f.latitude_seconds);
    p.coordinate2 = packed_angle(f.longitude_degrees, f.longitude_minutes, f.longitude_seconds);
    return ST_OK;
}

int read_separated_dmin(std::string_view line, CsvRecord& f, TransformPoint& p) {
    const std::array<CsvTarget, 9> targets{
        &f.identifier,        &f.latitude_degrees,          &f.latitude_decimal_minutes,
        &f.longitude_degrees, &f.longitude_decimal_minutes, &f.short_field,
        &f.zone,              &f.datum_label,               &f.long_field};
    CsvSplitNotes notes;
    if (split_csv_fields(line, targets, &notes, f.unquoted) < kSeparatedDminFields) return ST_CSV_FIELDS;
    if (notes.broken_quotes) return ST_NOT_EXTRACTED;
    f.text_cut = cut_carried_text(notes, 0, 5, 8);
    if (notes.not_numbers & (field_bit(1) | field_bit(2) | field_bit(3) | field_bit(4))) return ST_NOT_NUMERIC;
    if (f.latitude_degrees == kMissingWhole || f.latitude_decimal_minutes == kMissing ||
        f.longitude_degrees == kMissingWhole || f.longitude_decimal_minutes == kMissing)
        return ST_CSV_FIELDS;
    if (f.latitude_degrees == 0 && f.latitude_decimal_minutes == 0.0 && f.longitude_degrees == 0 &&
        f.longitude_decimal_minutes == 0.0)
        return ST_NO_DATA;
    if (!is_sexagesimal(f.latitude_decimal_minutes, 0.0) || !is_sexagesimal(f.longitude_decimal_minutes, 0.0))
        return ST_NOT_NUMERIC;
    p.coordinate1 = packed_angle(f.latitude_degrees, f.latitude_decimal_minutes, 0.0);
    p.coordinate2 = packed_angle(f.longitude_degrees, f.longitude_decimal_minutes, 0.0);
    return ST_OK;
}

int read_two_numbers(std::string_view line, bool grid_input, CsvRecord& f, TransformPoint& p) {
    double first = kMissing, second = kMissing;
    // The zone field is read as a number only for map grid input; geographic
    // input passes over its text.
    std::string_view zone_text;
    const CsvTarget zone = grid_input ? CsvTarget(&f.zone) : CsvTarget(&zone_text);
    const std::array<CsvTarget, 7> targets{&f.identifier, &first,         &second,      &f.short_field,
                                           zone,          &f.datum_label, &f.long_field};
    CsvSplitNotes notes;
    const std::size_t fields = split_csv_fields(line, targets, &notes, f.unquoted);
    if (fields < kTwoNumberFields) return ST_CSV_FIELDS;
    if (notes.broken_quotes) return ST_NOT_EXTRACTED;
    f.text_cut = cut_carried_text(notes, 0, 3, 6);
    // The zone is read for map grid input only, and only when the line has it.
    const std::uint32_t used = field_bit(1) | field_bit(2) | (grid_input ? field_bit(4) : 0);
    if (notes.not_numbers & used) return ST_NOT_NUMERIC;
    if (first == kMissing || second == kMissing) return ST_CSV_FIELDS;
    if (grid_input && f.zone == kNoZone) return ST_CSV_FIELDS;
    if (first == 0.0 && second == 0.0) return ST_NO_DATA;
    // A fractional zone would be projected with a central meridian between
    // two zones', hundreds of kilometres out.
    if (grid_input && !meltro_is_zone(f.zone)) return ST_NOT_NUMERIC;
    p.coordinate1 = first;
    p.coordinate2 = second;
    if (grid_input) p.coordinate3 = f.zone;
    return ST_OK;
}

// A long line cut down to what a record holds: the fields the readers use,
// each kept to kCsvLineLimit characters.  Commas inside a quoted field are
// its text; a quoted field cut short keeps its quotes, so that it still
// reads as one field.
class CsvLineCompactor {
public:
    void add(std::string_view text) {
        for (const char c : text) {
            if (done_) return;
            if (c == '\0') {
                // The record is read as text, which ends here (as it does
                // for a short line).
                done_ = true;
                cut_ = true;
            } else if (c == ',' && !in_quotes_) {
                if (++field_ == kFields) {
                    done_ = true;
                } else {
                    record_ += ',';
                    field_length_ = 0;
                    field_started_ = false;
                    quoted_ = false;
                    marked_ = false;
                }
            } else {
                if (!field_started_ && c != ' ' && c != '\t') {
                    field_started_ = true;
                    quoted_ = c == '"';
                }
                // Every quote of a quoted field is kept, so that its closing
                // quote (or a doubled one) stands however much is cut.
                const bool quote = quoted_ && c == '"';
                if (quote) in_quotes_ = !in_quotes_;
                if (field_length_ < kCsvLineLimit) {
                    record_ += c;
                } else {
                    if (!marked_) record_ += kLongFieldMark;
                    marked_ = true;
                    if (quote) record_ += c;
                }
                ++field_length_;
            }
        }
    }
    // The record, with `line_end` when the line had one and its text was
    // not cut short.
    std::string finish(bool line_end) {
        if (line_end && !cut_) record_ += '\n';
        return std::move(record_);
    }

private:
    static constexpr std::size_t kFields = kCsvMostFields;
    // DEL: no number holds it, and no text field keeps that many characters.
    static constexpr char kLongFieldMark = '\x7f';
    std::string record_;
    std::size_t field_ = 0;
    std::size_t field_length_ = 0;
    bool field_started_ = false;  // a character other than a blank came
    bool quoted_ = false;         // the field's first such character was a quote
    bool in_quotes_ = false;
    bool marked_ = false;         // the field was cut, and says so
    bool done_ = false;
    bool cut_ = false;
};

// The commas of a line one after another, up to its first line end (or
// its end), sixteen characters compared at a time: one pass over the line
// instead of a search from the start of each field.
class CommaScanner {
public:
    explicit CommaScanner(std::string_view line) : line_(line) { load(); }

    // The position of the next comma; when none is left, the end of the
    // line's text (its first line end, or its length), and ended() is true.
    std::size_t next() {
        for (;;) {
            if (commas_ != 0) {
                const std::size_t at = chunk_ + static_cast<std::size_t>(std::countr_zero(commas_));
                commas_ &= commas_ - 1;
                return at;
            }
            if (ended_) {
                gave_end_ = true;
                return end_;
            }
            chunk_ += kChunk;
            load();
        }
    }
    bool ended() const { return gave_end_; }
    // True once a double quote was met before the line end: the line has a
    // quoted field, and is cut by the quotes instead.
    bool met_quote() const { return met_quote_; }

private:
    static constexpr std::size_t kChunk = 16;

    // The commas, quotes and line ends of the sixteen characters from
    // chunk_ (never past the line's length), the last chunk of the line
    // padded with NULs.
    void load() {
        const char* bytes = line_.data() + chunk_;
        char padded[kChunk] = {};
        if (const std::size_t rest = line_.size() - chunk_; rest < kChunk) {
            if (rest > 0) std::memcpy(padded, bytes, rest);
            bytes = padded;
        }
        std::uint32_t commas = 0, quotes = 0, line_ends = 0;
#if defined(__SSE2__)
        const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        commas = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, _mm_set1_epi8(','))));
        quotes = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, _mm_set1_epi8('"'))));
        line_ends = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, _mm_set1_epi8('\n'))));
#else
        for (std::size_t i = 0; i < kChunk; ++i) {
            commas |= static_cast<std::uint32_t>(bytes[i] == ',') << i;
            quotes |= static_cast<std::uint32_t>(bytes[i] == '"') << i;
            line_ends |= static_cast<std::uint32_t>(bytes[i] == '\n') << i;
        }
#endif
        commas_ = commas;
        if (line_ends != 0) {
            const int first = std::countr_zero(line_ends);
            const std::uint32_t before_end = (std::uint32_t{1} << first) - 1;
            commas_ &= before_end;
            quotes &= before_end;
            end_ = chunk_ + static_cast<std::size_t>(first);
            ended_ = true;
        } else if (chunk_ + kChunk >= line_.size()) {
            end_ = line_.size();
            ended_ = true;
        }
        if (quotes != 0) met_quote_ = true;
    }

    std::string_view line_;
    std::size_t chunk_ = 0;
    std::uint32_t commas_ = 0;  // those of the chunk not yet given
    std::size_t end_ = 0;
    bool ended_ = false;     // the chunk holds the end of the line's text
    bool gave_end_ = false;  // next() gave it
    bool met_quote_ = false;
};

// Puts one field's text into its target.  Inlined into the cut: it runs
// for every field of every record.
[[gnu::always_inline]] inline void convert_field(std::string_view field, const CsvTarget& target, std::size_t index,
                                                 CsvSplitNotes* notes) {
    if (auto* const* view = std::get_if<std::string_view*>(&target)) {
        **view = field.substr(0, kCsvTextLimit);
    } else if (auto* const* number = std::get_if<double*>(&target)) {
        bool one_decimal = false;
        **number = decimal_field(field, one_decimal);
        if (notes != nullptr && !one_decimal) notes->not_numbers |= field_bit(index);
        return;
    } else if (auto* const* whole = std::get_if<int*>(&target)) {
        **whole = whole_number_value(field);
        if (notes != nullptr && !is_one_whole_number(field)) notes->not_numbers |= field_bit(index);
        return;
    } else {
        (*std::get_if<std::string*>(&target))->assign(field.substr(0, kCsvTextLimit));
    }
    if (notes != nullptr && field.size() > kCsvTextLimit) notes->texts_cut |= field_bit(index);
}

constexpr bool is_blank_char(char c) { return c == ' ' || c == '\t'; }

// The fields of a line that holds a double quote, one after another: a
// quoted field is read to its closing quote, commas and all.
class QuotedFieldCutter {
public:
    explicit QuotedFieldCutter(std::string_view line) : text_(line.substr(0, line.find('\n'))) {}

    // The next field's text; `storage` receives it when its quotes enclose
    // doubled quotes, which the text gives as one.  False after the last.
    bool next(std::string_view& field, std::string& storage, bool& broken) {
        if (done_) return false;
        std::size_t i = position_;
        while (i < text_.size() && is_blank_char(text_[i])) ++i;
        if (i == text_.size() || text_[i] != '"') {
            const std::size_t comma = text_.find(',', position_);
            field = text_.substr(position_, comma == std::string_view::npos ? std::string_view::npos : comma - position_);
            advance(comma);
            return true;
        }
        // Quoted: the text up to the closing quote, doubled quotes single.
        std::size_t from = i + 1;
        bool doubled = false;
        storage.clear();
        for (;;) {
            const std::size_t quote = text_.find('"', from);
            if (quote == std::string_view::npos) {
                // Never closed: the rest of the line is the field, and the
                // record is broken.
                broken = true;
                storage.append(text_.substr(from));
                field = doubled ? std::string_view(storage) : text_.substr(i + 1);
                done_ = true;
                return true;
            }
            storage.append(text_.substr(from, quote - from));
            if (quote + 1 < text_.size() && text_[quote + 1] == '"') {
                storage += '"';
                doubled = true;
                from = quote + 2;
                continue;
            }
            field = doubled ? std::string_view(storage) : text_.substr(i + 1, quote - i - 1);
            std::size_t after = quote + 1;
            while (after < text_.size() && is_blank_char(text_[after])) ++after;
            if (after < text_.size() && text_[after] != ',') {
                broken = true;  // text after the closing quote
                after = text_.find(',', after);
            }
            advance(after == text_.size() ? std::string_view::npos : after);
            return true;
        }
    }

private:
    // On past the comma at `comma`, or to the end when there is none.
    void advance(std::size_t comma) {
        if (comma == std::string_view::npos) done_ = true;
        else position_ = comma + 1;
    }

    std::string_view text_;
    std::size_t position_ = 0;
    bool done_ = false;
};

}  // namespace

std::size_t split_csv_fields(std::string_view line, std::span<const CsvTarget> targets, CsvSplitNotes* notes,
                             CsvUnquotedTexts* unquoted) {
    std::size_t converted = 0;
    // The usual line has no quote, and is cut at its commas as the scanner
    // finds them; a quote met on the way sends it to the quoted cut.
    CommaScanner commas(line);
    std::size_t start = 0;
    while (converted < targets.size()) {
        const std::size_t stop = commas.next();
        if (commas.met_quote()) break;
        convert_field(line.substr(start, stop - start), targets[converted], converted, notes);
        ++converted;
        if (commas.ended()) return converted;
        start = stop + 1;
    }
    if (!commas.met_quote()) return converted;

    converted = 0;
    if (notes != nullptr) *notes = CsvSplitNotes{};
    {
        QuotedFieldCutter fields(line);
        std::string scratch;
        bool broken = false;
        std::string_view field;
        while (converted < targets.size()) {
            std::string& storage = unquoted != nullptr && converted < unquoted->size() ? (*unquoted)[converted] : scratch;
            if (!fields.next(field, storage, broken)) break;
            convert_field(field, targets[converted], converted, notes);
            ++converted;
        }
        if (notes != nullptr) notes->broken_quotes = broken;
    }
    return converted;
}

namespace {

// True when `text` holds a comma or a double quote; sixteen characters
// compared at a time, as the comma scanner does (this runs for every text
// of every CSV record written).
bool holds_comma_or_quote(std::string_view text) {
#if defined(__SSE2__)
    auto found = [](const char* bytes) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        return _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(',')),
                                              _mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')))) != 0;
    };
    std::size_t i = 0;
    for (; i + 16 <= text.size(); i += 16)
        if (found(text.data() + i)) return true;
    // The last characters padded with NULs, never read past the text.
    if (i == text.size()) return false;
    char padded[16] = {};
    std::memcpy(padded, text.data() + i, text.size() - i);
    return found(padded);
#else
    return text.find(',') != std::string_view::npos || text.find('"') != std::string_view::npos;
#endif
}

}  // namespace

std::string_view csv_field_text(std::string_view text, std::string& storage) {
    if (!holds_comma_or_quote(text)) return text;
    storage.assign(1, '"');
    for (const char c : text) {
        if (c == '"') storage += '"';
        storage += c;
    }
    storage += '"';
    return storage;
}

bool read_csv_line(LineReader& lines, std::string& record, std::string& quote) {
    quote.clear();
    if (!lines.read_piece(record, kCsvLineLimit)) return false;
    // The usual line: whole, or the last line of the input.
    if (record.back() == '\n' || record.size() < kCsvLineLimit) return true;
    quote = record;
    CsvLineCompactor compactor;
    compactor.add(record);
    const bool line_end = lines.pass_rest_of_line([&](std::string_view text) { compactor.add(text); });
    if (line_end) quote += '\n';
    record = compactor.finish(line_end);
    return true;
}

int read_csv_record(PointFileRun& run, std::string_view line) {
    FileTranRecord& r = run.record;
    TransformPoint& p = run.point;
    r.status = ST_OK;
    p.coordinate1 = 0.0;
    p.coordinate3 = -1.0;

    static_assert(std::is_same_v<decltype(run.csv_texts), CsvUnquotedTexts>);
    CsvRecord f;
    f.unquoted = &run.csv_texts;
    int read = ST_OK;
    const bool geographic = r.input_coordinate_type == 0;
    if (geographic && r.input_hp == 0 && r.input_angle_format == 0) read = read_separated_dms(line, f, p);
    else if (geographic && r.input_hp == 0 && r.input_angle_format == 1) read = read_separated_dmin(line, f, p);
    else read = read_two_numbers(line, r.input_coordinate_type == 1, f, p);
    if (read != ST_OK) return r.status = read, 0;

    const int result = transform_record_point(run.cursor, run.parameters, r, p);
    if (result != ST_OK && result != ST_OUTSIDE_GRID) return 0;

    if (run.output_type == FileType::FormattedText) {
        // The carried texts in their columns, for the writer to fill in.  A
        // text longer than its columns is cut to them, never pushed into the
        // next field's, and the record is reported: two marks whose names
        // differ only after the eleventh character read alike in the output.
        using namespace text_columns;
        static const PrintfFormat layout_format("%-11s%*s%9s%*s%26s");
        if (f.identifier.size() > kIdentifierWidth || f.short_field.size() > kShortFieldWidth ||
            f.long_field.size() > kLongFieldWidth)
            f.text_cut = true;
        std::string layout;
        layout_format.append(layout, {f.identifier.substr(0, kIdentifierWidth), 32, "",
                                      f.short_field.substr(0, kShortFieldWidth), 7, "",
                                      f.long_field.substr(0, kLongFieldWidth)});
        write_formatted_text_point(run, layout);
    } else if (run.output_type == FileType::Csv) {
        write_csv_point(run, f.identifier, f.short_field, f.long_field);
    }
    run.text_cut = f.text_cut;
    ++r.points_transformed;
    if (result == ST_OUTSIDE_GRID) return 0;
    ++r.points_transformed_grid;
    return 1;
}

}  // namespace meltro
