// Base of every exception that may reach the interpreter: it carries the class name that the
// run-time error 33 shows, so each raise site names its class like the platform's own streams do.
#pragma once

#include <stdexcept>
#include <string>

namespace zrn {

class ZrnError : public std::runtime_error {
 public:
  ZrnError(std::string class_name, const std::string& message)
      : std::runtime_error(message), m_class_name(std::move(class_name)) {}
  const std::string& class_name() const noexcept { return m_class_name; }

 private:
  std::string m_class_name;
};

}  // namespace zrn
