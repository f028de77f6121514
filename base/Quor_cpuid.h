// Questions about the processor the program runs on: count, vendor, signature, feature flags,
// brand text, the division-defect test and a clock-rate measurement. Plain functions without
// state; on processors without the x86 identification instruction the leaf queries raise.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/Quor_quorbase.h"

namespace quor {

// Bit numbers of the feature-set word (EDX of leaf 1, and of leaf 80000001 for the AMD bits).
enum TCPUFeatures : uint8_t {
  cpuft_fpu, cpuft_vme, cpuft_de, cpuft_pse, cpuft_tsc, cpuft_msr, cpuft_pae, cpuft_mce,
  cpuft_cx8, cpuft_apic, cpuft_sepamd, cpuft_sep, cpuft_mtrr, cpuft_pge, cpuft_mca, cpuft_cmov,
  cpuft_pat, cpuft_pse36, cpuft_serial, cpuft_clflush, cpuft_reserved1, cpuft_dts, cpuft_acpi,
  cpuft_mmx, cpuft_xsr, cpuft_simd, cpuft_simd2, cpuft_ss, cpuft_reserved2, cpuft_tm,
  cpuft_ia64, cpuft_3dnow
};

extern const std::array<const char*, 32> CPUFeatureNames;

class EQuorCpuIdError : public EQuorError {
 public:
  using EQuorError::EQuorError;
};

// Logical processors reported by the operating system, at least 1.
int CPU_Count();
// True when the identification instruction exists (bit 21 of the flags register toggles).
bool CPU_IDSupport();

// The leaf queries raise EQuorCpuIdError when the instruction or the leaf is missing.
std::string CPU_VendorString();
uint32_t CPU_Signature();
uint32_t CPU_FeatureSet();
uint32_t CPU_ExtendedFeatureSet();
int CPU_BrandID();
// The 48 brand characters of leaves 80000002..80000004 without surrounding blanks and zero
// bytes; "unknown" when a control character remains.
std::string CPU_MarketName();

// Fields of a signature (EAX of leaf 1); all 0 (false) for the signature 0. The forms without
// an argument decode CPU_Signature().
int CPU_Type(uint32_t Signature);
bool CPU_OverDrive(uint32_t Signature);
int CPU_Family(uint32_t Signature);
int CPU_ExFamily(uint32_t Signature);
int CPU_Model(uint32_t Signature);
int CPU_ExModel(uint32_t Signature);
int CPU_Stepping(uint32_t Signature);
int CPU_Type();
bool CPU_OverDrive();
int CPU_Family();
int CPU_ExFamily();
int CPU_Model();
int CPU_ExModel();
int CPU_Stepping();

// True when 4195835 - (4195835 / 3145727) * 3145727 in extended precision is not 0.
bool CPU_FDIVBugPresent();

// Time-stamp counts per microsecond over Milliseconds of busy waiting, that is the clock rate
// in MHz. The measuring thread asks for a higher priority only as a best effort (never
// real-time scheduling) and gets its own back. 0 for Milliseconds <= 0 and on processors
// without a time-stamp counter. Never raises.
float CPU_Speed(int Milliseconds);

namespace detail {
// The market name from the 48 raw brand characters.
std::string CleanMarketName(const std::string& Raw);
// Raises the execution-level error when Leaf lies beyond the highest standard or extended leaf.
void CheckCpuIdLeaf(uint32_t Leaf, uint32_t HighestStandard, uint32_t HighestExtended);
}  // namespace detail

}  // namespace quor
