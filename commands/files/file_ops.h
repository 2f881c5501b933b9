// The multi-name file operations behind FILE and DIRECTORY: name lists, wildcards, copying that
// keeps the modification time, folder trees created and deleted.
#pragma once

#include <string>

namespace zrn {

enum class FileOp { kMove = 1, kCopy = 2, kDelete = 3 };

// Sources and targets are name lists (items separated by NUL); targets is empty for delete.
// folder_flag 1 lets delete remove whole folders (DIRECTORY), 0 refuses folders (FILE).
// True only when every single operation succeeded; earlier successes are never rolled back.
bool SHFILEOPERATION(FileOp op, const std::string& sources, const std::string& targets,
                     int folder_flag);
// Applies op to every file (not folder) matching pattern, into target_folder for copy and move.
// No match is success.
bool WILDCARDFILEOP(FileOp op, const std::string& pattern, const std::string& target_folder);
bool HASWILDCARD(const std::string& name);
// Creates folder and its missing parents; false when the folder already existed.
bool MAKEDIRTREE(const std::string& folder);

// Copies one regular file (OS paths), replacing the destination and keeping the source's
// modification time. Refuses a destination that is the source itself (same device and inode),
// which would otherwise be emptied before it is read.
bool copy_file_keep_time(const std::string& source, const std::string& destination);
// Removes a folder with everything in it. Links inside are removed as links, never followed;
// a link given as the folder is removed itself. False when anything could not be removed.
bool delete_tree(const std::string& folder);

}  // namespace zrn
