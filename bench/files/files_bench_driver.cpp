// The driver of a library run, a process of its own that loads the library
// under test and nothing else (the bench itself is linked with this
// build's library, whose exported functions would stand in for a
// reference library's own):
//   files_bench_driver LIBRARY GRID INPUT TYPE OUTPUT LOG FROM ANGLES [TO]
// FROM is the input datum (0 AGD66, 1 GDA94, 2 GDA2020), TO the output's
// (by default GDA94 from AGD66, and AGD66 from either GDA datum); ANGLES
// the input and output angle format (0 d m s, 2 decimal degrees).  Exits 0
// when the engine read the file to its end.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "meltro.h"

namespace {

template <std::size_t N>
bool copy_text(char (&field)[N], const char* text) {
    if (std::strlen(text) >= N) return false;
    std::memcpy(field, text, std::strlen(text) + 1);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 9 && argc != 10) {
        std::fprintf(stderr, "usage: files_bench_driver LIBRARY GRID INPUT TYPE OUTPUT LOG FROM ANGLES [TO]\n");
        return 2;
    }
    void* library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], ::dlerror());
        return 2;
    }
    using FileTran = int32_t (*)(const char*, const char*, FileTranRecord*);
    using SetHeader = void (*)(int32_t);
    auto file_tran = reinterpret_cast<FileTran>(::dlsym(library, "MELTRO_FileTran"));
    auto set_header = reinterpret_cast<SetHeader>(::dlsym(library, "MELTRO_SetFileTranHeader"));
    if (file_tran == nullptr || set_header == nullptr) return 2;
    const int from = std::atoi(argv[7]);
    const int angles = std::atoi(argv[8]);
    FileTranRecord r{};
    if (!copy_text(r.program_title, "Meltro Datum Transformations") || !copy_text(r.input_file, argv[3]) ||
        !copy_text(r.input_type, argv[4]) || !copy_text(r.output_file, argv[5]) || !copy_text(r.output_type, argv[4]) ||
        !copy_text(r.log_file, argv[6]) || !copy_text(r.log_mode, "a"))
        return 2;
    r.input_angle_format = angles;
    r.input_datum = from;
    r.output_angle_format = angles;
    r.output_datum = argc == 10 ? std::atoi(argv[9]) : from == 0 ? MELTRO_GDA94 : MELTRO_AGD;
    r.parameters = DatumParameters{-117.763, -51.51, 139.061, -0.292, -0.443, -0.277, -0.191};
    set_header(0);
    return file_tran(argv[2], "gsb", &r) == 1 ? 0 : 1;
}
