// CPU identification through the CPUID instruction on x86 processors. Elsewhere the leaf
// queries raise the "not supported" error and the clock measurement gives 0.
#include "base/Quor_cpuid.h"

#include <sys/resource.h>

#include <cerrno>

#include "platform/core/System.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define QUOR_HAVE_CPUID 1
#else
#define QUOR_HAVE_CPUID 0
#endif

namespace quor {

// The index is the bit number in the feature word and matches TCPUFeatures, so entries must keep
// their places, "reserved" ones included: bit 4 set means entry 4, the time stamp counter.
const std::array<const char*, 32> CPUFeatureNames{
    "Floating Point Unit",
    "V86 Mode Extensions",
    "Debug Extensions - I/O breakpoints supported",
    "Page Size Extensions (4 MB pages supported)",
    "Time Stamp Counter and RDTSC instruction are available",
    "Model Specific Registers",
    "Physical Address Extensions (36-bit address, 2MB pages)",
    "Machine Check Exception supported",
    "Compare Exchange Eight Byte instruction available",
    "Local APIC present (multiprocessor operation support)",
    "Fast system calls (AMD only)",
    "Fast system calls",
    "Memory Type Range Registers",
    "Page Global Enable",
    "Machine Check Architecture",
    "Conditional MOVe instructions",
    "Page Attribute Table",
    "36 bit Page Size Extensions",
    "Processor Serial Number",
    "Cache Flush",
    "reserved",
    "Debug Trace Store",
    "ACPI support",
    "MultiMedia Extensions",
    "FXSAVE and FXRSTOR instructions",
    "SSE instructions",
    "SSE2 (WNI) instructions",
    "self snoop",
    "reserved",
    "Automatic clock control",
    "IA64 instructions",
    "3DNow! instructions available"};

namespace {

struct TRegs {
  uint32_t Eax = 0, Ebx = 0, Ecx = 0, Edx = 0;
};

// Leaves from here up form a separate range with its own upper limit.
constexpr uint32_t kExtendedBase = 0x80000000u;

TRegs RawCpuId(uint32_t Leaf) {
  TRegs r;
#if QUOR_HAVE_CPUID
  // Subleaf 0 is passed explicitly, since some leaves read ECX as an input. Without the
  // instruction the registers keep their zeros.
  __cpuid_count(Leaf, 0, r.Eax, r.Ebx, r.Ecx, r.Edx);
#else
  (void)Leaf;
#endif
  return r;
}

TRegs CpuId(uint32_t Leaf) {
  // This test must come first, because the limit queries below already execute CPUID.
  if (!CPU_IDSupport())
    throw EQuorCpuIdError("Cannot acquire CPU information (CPUID not supported)");
  // Leaves 0 and 80000000 return the highest leaf of their range in EAX. The check is needed
  // because a processor may answer an unsupported leaf with unrelated data instead of failing.
  detail::CheckCpuIdLeaf(Leaf, RawCpuId(0).Eax, RawCpuId(kExtendedBase).Eax);
  return RawCpuId(Leaf);
}

// The register's bytes, low byte first.
void AppendRegister(std::string& s, uint32_t r) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((r >> (8 * i)) & 0xFF);
}

int Bits(uint32_t Signature, int Low, int Count) {
  // Count must stay below 32 for the shift to be defined. For signature 000906EA, Low 4 and Count
  // 4 give 14, while Low 16 and Count 4 give 9.
  return static_cast<int>((Signature >> Low) & ((1u << Count) - 1));
}

}  // namespace

void detail::CheckCpuIdLeaf(uint32_t Leaf, uint32_t HighestStandard, uint32_t HighestExtended) {
  // Each range is held to its own limit: with a highest extended leaf of 0, every extended leaf is
  // refused, however high the standard limit is.
  const bool Extended = Leaf >= kExtendedBase;
  if (Leaf > (Extended ? HighestExtended : HighestStandard))
    throw EQuorCpuIdError("CPUID: execution level not supported");
}

int CPU_Count() { return CPUCount(); }

bool CPU_IDSupport() {
#if defined(__x86_64__) || defined(__i386__)
  const auto Old = __readeflags();
  __writeeflags(Old ^ 0x200000);
  const auto Toggled = __readeflags();
  // The saved flags go back before the comparison, so the caller's flags survive whatever the
  // outcome.
  __writeeflags(Old);
  return ((Old ^ Toggled) & 0x200000) != 0;
#else
  return false;
#endif
}

std::string CPU_VendorString() {
  const TRegs r = CpuId(0);
  std::string s;
  // The text runs through EBX, EDX, ECX, not in register order: "Genu", "ineI", "ntel".
  AppendRegister(s, r.Ebx);
  AppendRegister(s, r.Edx);
  AppendRegister(s, r.Ecx);
  return s;
}

uint32_t CPU_Signature() { return CpuId(1).Eax; }
uint32_t CPU_FeatureSet() { return CpuId(1).Edx; }
uint32_t CPU_ExtendedFeatureSet() { return CpuId(kExtendedBase + 1).Edx; }
int CPU_BrandID() { return static_cast<int>(CpuId(1).Ebx & 0xFF); }

int CPU_Type(uint32_t Signature) { return Bits(Signature, 12, 2); }
bool CPU_OverDrive(uint32_t Signature) { return CPU_Type(Signature) == 1; }
int CPU_Family(uint32_t Signature) { return Bits(Signature, 8, 4); }
int CPU_ExFamily(uint32_t Signature) { return Bits(Signature, 20, 8); }
// The raw 4-bit field, not joined with the extended model: 000906EA gives 14 here and 9 from
// CPU_ExModel.
int CPU_Model(uint32_t Signature) { return Bits(Signature, 4, 4); }
int CPU_ExModel(uint32_t Signature) { return Bits(Signature, 16, 4); }
int CPU_Stepping(uint32_t Signature) { return Bits(Signature, 0, 4); }
// The forms without an argument query the processor on each call and can raise; to decode several
// fields, fetch the signature once and pass it.
int CPU_Type() { return CPU_Type(CPU_Signature()); }
bool CPU_OverDrive() { return CPU_OverDrive(CPU_Signature()); }
int CPU_Family() { return CPU_Family(CPU_Signature()); }
int CPU_ExFamily() { return CPU_ExFamily(CPU_Signature()); }
int CPU_Model() { return CPU_Model(CPU_Signature()); }
int CPU_ExModel() { return CPU_ExModel(CPU_Signature()); }
int CPU_Stepping() { return CPU_Stepping(CPU_Signature()); }

bool CPU_FDIVBugPresent() {
  // volatile keeps the compiler from folding the test away.
  volatile long double a = 4195835.0L;
  volatile long double b = 3145727.0L;
  return a - (a / b) * b != 0.0L;
}

std::string detail::CleanMarketName(const std::string& Raw) {
  std::size_t First = 0, Last = Raw.size();
  while (First < Last && static_cast<uint8_t>(Raw[First]) <= 32) ++First;
  while (Last > First && static_cast<uint8_t>(Raw[Last - 1]) <= 32) --Last;
  std::string s = Raw.substr(First, Last - First);
  // Only inner bytes are left to test, so a zero byte between words gives "unknown", while an
  // all-blank text gives an empty string.
  for (char c : s)
    if (static_cast<uint8_t>(c) < 32) return "unknown";
  return s;
}

std::string CPU_MarketName() {
  std::string Raw;
  // Three leaves of four registers with four bytes each make the 48 characters; a missing leaf
  // raises before any text is returned.
  for (uint32_t Leaf = kExtendedBase + 2; Leaf <= kExtendedBase + 4; ++Leaf) {
    const TRegs r = CpuId(Leaf);
    AppendRegister(Raw, r.Eax);
    AppendRegister(Raw, r.Ebx);
    AppendRegister(Raw, r.Ecx);
    AppendRegister(Raw, r.Edx);
  }
  return detail::CleanMarketName(Raw);
}

namespace {

// Asks for a somewhat higher priority of the calling thread and gives the old one back on
// leaving. Best effort: without the privilege the request fails and nothing changes. Real-time
// scheduling is never asked for: a busy-waiting real-time thread can freeze the machine.
class TRaisedPriority {
 public:
  TRaisedPriority() {
    // getpriority can rightly return -1, so only errno, cleared beforehand, tells failure from a
    // value.
    errno = 0;
    old_ = getpriority(PRIO_PROCESS, Self());
    // A lower nice value means higher priority: 0 becomes -5.
    if (errno == 0) raised_ = setpriority(PRIO_PROCESS, Self(), old_ - 5) == 0;
  }
  ~TRaisedPriority() {
    // Restores only what was really changed.
    if (raised_) setpriority(PRIO_PROCESS, Self(), old_);
  }
  TRaisedPriority(const TRaisedPriority&) = delete;
  TRaisedPriority& operator=(const TRaisedPriority&) = delete;

 private:
  static id_t Self() { return static_cast<id_t>(CurrentThreadId()); }
  int old_ = 0;
  bool raised_ = false;
};

}  // namespace

float CPU_Speed(int Milliseconds) {
#if QUOR_HAVE_CPUID
  // Zero would divide by zero below, and a negative value cast to unsigned would keep the wait
  // loop running practically for ever.
  if (Milliseconds <= 0) return 0.0f;
  // Lives until the function returns, so the old priority comes back after the last counter read.
  TRaisedPriority Priority;
  const uint64_t Start = GetTickCount64();
  while (GetTickCount64() == Start) {
  }
  const uint64_t t1 = __rdtsc();
  while (GetTickCount64() - Start < static_cast<uint64_t>(Milliseconds)) {
  }
  const uint64_t t2 = __rdtsc();
  return static_cast<float>(static_cast<double>(t2 - t1) / (1000.0 * Milliseconds));
#else
  (void)Milliseconds;
  return 0.0f;
#endif
}

}  // namespace quor
