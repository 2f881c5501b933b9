// Reader of the host's argument blocks: texts each followed by one NUL. The host ends every
// block with empty items, and the interpreter never asks for more items than a message has, so
// a block from the host is read without knowing its length; a block whose end is known (the
// scene renderer's) is never read past that end: there the end reads as empty items.
#pragma once

#include <string>

namespace zrn::fx {

class FxArgReader {
 public:
  explicit FxArgReader(const char* block, const char* end = nullptr)
      : m_pos(block), m_end(end) {}

  // FxReadArg: the text up to the next NUL; the read position moves behind that NUL.
  std::string next();
  // The next item upper-cased (ASCII).
  std::string next_upper();

 private:
  const char* m_pos;
  const char* m_end;
};

}  // namespace zrn::fx
