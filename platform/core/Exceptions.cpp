// Out-of-line members of the exception classes, so that their type information lives in one library.
#include "platform/core/Exceptions.h"

#include "platform/core/Object.h"

namespace quor {

Exception::~Exception() = default;

std::string Exception::ClassName() const { return DemangledClassName(typeid(*this)); }

}  // namespace quor
