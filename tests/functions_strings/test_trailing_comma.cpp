// Handlers that drop the arguments they do not use stop at a "," that ends the line: the
// scanner never steps over it, so a loop waiting for it to move used to spin for ever.
#include <string>

#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

// Regression (found by fuzzing): a call cut off after a "," ends the run instead of hanging.
TEST(TrailingComma, SkippedArgumentsEndAtTheLineEnd) {
  const char* const rows[] = {
      "language.commands|%A = @COMMANDS(a,b,",   "language.iscommand|%A = @ISCOMMAND(BEEP,x,",
      "json.empty_slot|%A = @JSON(VALUE,1,p,x,", "ai.streaming|%A = @AI(STREAMING,x,",
      "zip.error|%A = @ZIP(ERROR,x,",           "xmldoc.bad_slot|%A = @XMLDOC(VALUE,9,x,",
      "lists.count|%A = @COUNT(1,x,",           "ini.read|%A = @INIREAD(s,k,d,x,",
  };
  for (const std::string row : rows) {
    SCOPED_TRACE(row.substr(0, row.find('|')));
    run(row.substr(row.find('|') + 1) + "\n");  // returning at all is the point
  }
}

}  // namespace
}  // namespace zrn::test
