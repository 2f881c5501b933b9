// Reading plain archives (beginning with a local file header, no password) through libzip.
#pragma once

#include <string>
#include <vector>

namespace zrn {

// Entry names in archive order; false with GZIPERROR set when libzip cannot open it.
bool zip_plain_list(const std::string& archive, std::vector<std::string>& names);
// Extracts every entry (entry empty) or the last one named exactly entry into folder (a
// script path; empty means the current folder). False with GZIPERROR set.
bool zip_plain_extract(const std::string& archive, const std::string& folder,
                       const std::string& entry);

}  // namespace zrn
