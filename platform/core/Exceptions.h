// The platform's exception classes: Exception, the root of every error the suite raises,
// and the run-time library's own classes. Stands on the standard library alone.
#pragma once

#include <exception>
#include <string>

namespace quor {

class Exception : public std::exception {
 public:
  explicit Exception(std::string Msg) : message_(std::move(Msg)) {}
  ~Exception() override;

  const std::string& Message() const noexcept { return message_; }
  void SetMessage(std::string Msg) { message_ = std::move(Msg); }
  const char* what() const noexcept override { return message_.c_str(); }
  // Name of the most derived class, as shown in error boxes ("EConvertError").
  std::string ClassName() const;

  int HelpContext = 0;

 private:
  std::string message_;
};

// Declares an exception class that only adds a name to its base.
#define QUOR_DECLARE_EXCEPTION(Name, Base)   \
  class Name : public Base {                 \
   public:                                   \
    using Base::Base;                        \
  }

// Silent exception: stops an operation without an error box.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
  using Exception::Exception;
};

QUOR_DECLARE_EXCEPTION(EConvertError, Exception);
QUOR_DECLARE_EXCEPTION(EOutOfMemory, Exception);
QUOR_DECLARE_EXCEPTION(EInvalidPointer, Exception);
QUOR_DECLARE_EXCEPTION(EInvalidCast, Exception);
QUOR_DECLARE_EXCEPTION(EInvalidOperation, Exception);
QUOR_DECLARE_EXCEPTION(EComponentError, Exception);
QUOR_DECLARE_EXCEPTION(EListError, Exception);
QUOR_DECLARE_EXCEPTION(EStringListError, EListError);
QUOR_DECLARE_EXCEPTION(EVariantError, Exception);
QUOR_DECLARE_EXCEPTION(EThread, Exception);
QUOR_DECLARE_EXCEPTION(EOSError, Exception);
QUOR_DECLARE_EXCEPTION(ENotSupportedException, Exception);

// Integer and floating-point faults (C++ does not trap: routines test operands themselves).
QUOR_DECLARE_EXCEPTION(EIntError, Exception);
QUOR_DECLARE_EXCEPTION(EDivByZero, EIntError);
QUOR_DECLARE_EXCEPTION(ERangeError, EIntError);
QUOR_DECLARE_EXCEPTION(EIntOverflow, EIntError);
QUOR_DECLARE_EXCEPTION(EMathError, Exception);
QUOR_DECLARE_EXCEPTION(EInvalidOp, EMathError);
QUOR_DECLARE_EXCEPTION(EZeroDivide, EMathError);
QUOR_DECLARE_EXCEPTION(EOverflow, EMathError);
QUOR_DECLARE_EXCEPTION(EUnderflow, EMathError);
QUOR_DECLARE_EXCEPTION(EInvalidArgument, EMathError);

// Streams and files.
QUOR_DECLARE_EXCEPTION(EStreamError, Exception);
QUOR_DECLARE_EXCEPTION(EFileStreamError, EStreamError);
QUOR_DECLARE_EXCEPTION(EFCreateError, EFileStreamError);
QUOR_DECLARE_EXCEPTION(EFOpenError, EFileStreamError);
QUOR_DECLARE_EXCEPTION(EReadError, EStreamError);
QUOR_DECLARE_EXCEPTION(EWriteError, EStreamError);

// I/O error of the Pascal-style file routines, with the classic error code
// (2 file not found, 3 path not found, 5 access denied, 100 read past end, 103 file not open,
// 104 not open for input, 105 not open for output, 106 invalid numeric format).
class EInOutError : public Exception {
 public:
  EInOutError(std::string Msg, int Code) : Exception(std::move(Msg)), ErrorCode(Code) {}
  int ErrorCode;
};

}  // namespace quor
