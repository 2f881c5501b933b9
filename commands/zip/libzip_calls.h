// The functions of libzip that plain archives use, reached through the library opened on first
// need: libzip brings a cryptography library of its own, whose loading and binding would
// otherwise be part of every start, also of the scripts that never touch an archive.
#pragma once

#include <zip.h>

#include <string>

namespace zrn {

struct LibZipCalls {
  decltype(&::zip_close) close;
  decltype(&::zip_discard) discard;
  decltype(&::zip_error_code_zip) error_code_zip;
  decltype(&::zip_error_fini) error_fini;
  decltype(&::zip_error_init_with_code) error_init_with_code;
  decltype(&::zip_error_strerror) error_strerror;
  decltype(&::zip_fclose) fclose;
  decltype(&::zip_fdopen) fdopen;
  decltype(&::zip_file_add) file_add;
  decltype(&::zip_file_get_error) file_get_error;
  decltype(&::zip_file_get_external_attributes) file_get_external_attributes;
  decltype(&::zip_fopen_index) fopen_index;
  decltype(&::zip_fread) fread;
  decltype(&::zip_get_name) get_name;
  decltype(&::zip_get_num_entries) get_num_entries;
  decltype(&::zip_open) open;
  decltype(&::zip_set_file_compression) set_file_compression;
  decltype(&::zip_source_file) source_file;
  decltype(&::zip_source_free) source_free;
  decltype(&::zip_stat_index) stat_index;
  decltype(&::zip_stat_init) stat_init;
  decltype(&::zip_strerror) strerror;
};

// The calls, with the library opened and every function found on first use (once per
// process); nullptr when that failed, with the reason in `reason`.
const LibZipCalls* libzip_calls(std::string& reason);

}  // namespace zrn
