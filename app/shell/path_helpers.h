// Small helpers on paths held as 8-bit texts, with the native separator.
#pragma once

#include <string>

namespace brelka {

// The part before the last separator; empty when there is none.
std::string folderOf(const std::string& path);
// The part after the last "."; empty when there is none. Nothing else is
// taken off, so a "." in a folder name gives the rest of the path.
std::string extensionOf(const std::string& path);
// The part after the last separator (empty when there is none); with a new
// extension, the file name's extension replaced by it.
std::string fileNameOf(const std::string& path);
std::string fileNameOf(const std::string& path, const std::string& newExtension);

// Point-file type codes: 2 csv, 3 kif, 4 man, 5 res, 1 any other (letter
// case ignored).
enum FileTypeCode { kFormattedText = 1, kCsv = 2, kKif = 3, kMan = 4, kRes = 5 };
int fileTypeCodeOf(const std::string& extension);

bool equalsIgnoringCase(const std::string& a, const std::string& b);

// Whether two paths name one file: an existing file by its device and inode,
// whatever names, links or symbolic links lead to it; a file not yet made by
// its absolute path with the links of its folders followed.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace brelka
