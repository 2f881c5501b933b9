// The trace file of the TRACE command: one record per executed line.
#pragma once

#include <string>

namespace zrn {

// Creates or empties the trace file (owner-only permissions: records hold assigned values);
// false when it cannot be created.
bool create_trace_file(const std::string& name);
// The record of the line just executed, when it differs from the last one written.
void write_trace_record(const std::string& trap_label);
// The record of an exception raised by the line; written whatever the last line was.
void write_exception_record(const std::string& class_name, const std::string& trap_label);

}  // namespace zrn
