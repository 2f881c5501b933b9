// What an edit element keeps of the text the script is about to set, so the change that the
// script's own SET causes produces no CHANGE event.
#pragma once

#include <string>

namespace zrn {

class TScriptTextMark {
 public:
  virtual ~TScriptTextMark() = default;
  virtual std::string current_text() const = 0;
  std::string ScriptText;
  bool ScriptTextPending = false;
};

}  // namespace zrn
