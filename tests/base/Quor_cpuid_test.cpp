// Tests of the CPU identification: signature fields, brand-text cleaning and the leaf check,
// and on x86 the answers against what the kernel reports in /proc/cpuinfo.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "base/Quor_cpuid.h"
#include "base/Quor_stringl.h"

namespace quor {
namespace {

TEST(CpuId, SignatureFields) {
  const uint32_t s = 0x000306C3;  // family 6, model C, stepping 3, extended model 3
  EXPECT_EQ(CPU_Family(s), 6);
  EXPECT_EQ(CPU_Model(s), 12);
  EXPECT_EQ(CPU_ExModel(s), 3);
  EXPECT_EQ(CPU_Stepping(s), 3);
  EXPECT_EQ(CPU_Type(s), 0);
  EXPECT_FALSE(CPU_OverDrive(s));
  // Type 1 (bits 12-13) is an OverDrive part; extended family in bits 20-27.
  EXPECT_TRUE(CPU_OverDrive(0x00001000));
  EXPECT_EQ(CPU_ExFamily(0x0AB00F00), 0xAB);
  EXPECT_EQ(CPU_Family(0u), 0);
  EXPECT_FALSE(CPU_OverDrive(0u));
}

TEST(CpuId, MarketNameCleaning) {
  std::string Raw = "   Intel(R) Core(TM) i7 CPU";
  Raw.resize(48, '\0');
  EXPECT_EQ(detail::CleanMarketName(Raw), "Intel(R) Core(TM) i7 CPU");
  EXPECT_EQ(detail::CleanMarketName(std::string("ab\x01" "cd")), "unknown");
  EXPECT_EQ(detail::CleanMarketName(std::string(48, '\0')), "");
}

TEST(CpuId, LeafBeyondHighestRaises) {
  EXPECT_NO_THROW(detail::CheckCpuIdLeaf(0x80000004u, 0x10, 0x80000004u));
  EXPECT_NO_THROW(detail::CheckCpuIdLeaf(0x0D, 0x0D, 0x80000000u));
  try {
    detail::CheckCpuIdLeaf(0x80000004u, 0x10, 0x80000001u);
    FAIL() << "no error";
  } catch (const EQuorCpuIdError& e) {
    EXPECT_STREQ(e.what(), "CPUID: execution level not supported");
  }
  EXPECT_THROW(detail::CheckCpuIdLeaf(0x11, 0x10, 0x80000008u), EQuorCpuIdError);
}

TEST(CpuId, FDivAndNames) {
  EXPECT_FALSE(CPU_FDIVBugPresent());
  EXPECT_STREQ(CPUFeatureNames[cpuft_fpu], "Floating Point Unit");
  EXPECT_STREQ(CPUFeatureNames[cpuft_3dnow], "3DNow! instructions available");
  EXPECT_GE(CPU_Count(), 1);
}

TEST(CpuId, SpeedOfNoTimeIsZero) {
  EXPECT_EQ(CPU_Speed(0), 0.0f);
  EXPECT_EQ(CPU_Speed(-5), 0.0f);
}

#if defined(__x86_64__) || defined(__i386__)

// The fields of the first processor in /proc/cpuinfo.
std::map<std::string, std::string> CpuInfo() {
  std::ifstream in("/proc/cpuinfo");
  std::map<std::string, std::string> m;
  std::string line;
  while (std::getline(in, line) && !line.empty()) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    m[StripLTBlanks(ReplaceCharInString(line.substr(0, colon), '\t', ' '))] =
        StripLTBlanks(line.substr(colon + 1));
  }
  return m;
}

// Number of "processor" entries, one per online logical processor.
int ProcessorEntries() {
  std::ifstream in("/proc/cpuinfo");
  int n = 0;
  for (std::string line; std::getline(in, line);) n += line.rfind("processor", 0) == 0;
  return n;
}

TEST(CpuId, AgreesWithProcCpuinfo) {
  const auto info = CpuInfo();
  if (info.empty()) GTEST_SKIP() << "no /proc/cpuinfo";
  ASSERT_TRUE(CPU_IDSupport());
  EXPECT_EQ(CPU_Count(), ProcessorEntries());
  EXPECT_EQ(CPU_VendorString(), info.at("vendor_id"));

  // The kernel adds the extended family to family 15, and the extended model to the model of
  // families 6 and 15 and above.
  const int Family = CPU_Family();
  const int ShownFamily = Family == 15 ? Family + CPU_ExFamily() : Family;
  const int ShownModel = Family >= 6 ? CPU_Model() + (CPU_ExModel() << 4) : CPU_Model();
  EXPECT_EQ(ShownFamily, std::stoi(info.at("cpu family")));
  EXPECT_EQ(ShownModel, std::stoi(info.at("model")));
  EXPECT_EQ(CPU_Stepping(), std::stoi(info.at("stepping")));
  EXPECT_EQ(CPU_MarketName(), info.at("model name"));

  std::set<std::string> flags;
  std::istringstream words(info.at("flags"));
  for (std::string w; words >> w;) flags.insert(w);
  const uint32_t fs = CPU_FeatureSet();
  const std::pair<const char*, TCPUFeatures> checked[] = {
      {"fpu", cpuft_fpu}, {"vme", cpuft_vme}, {"de", cpuft_de},     {"pse", cpuft_pse},
      {"tsc", cpuft_tsc}, {"msr", cpuft_msr}, {"cx8", cpuft_cx8},   {"cmov", cpuft_cmov},
      {"mmx", cpuft_mmx}, {"fxsr", cpuft_xsr}, {"sse", cpuft_simd}, {"sse2", cpuft_simd2}};
  for (const auto& [name, bit] : checked)
    EXPECT_EQ((fs >> bit) & 1u, flags.count(name)) << name;
}

TEST(CpuId, SpeedIsPlausible) {
  // A time-stamp counter runs at some hundred MHz at least; counts over 50 ms are no more
  // than a few times the nominal rate.
  const float MHz = CPU_Speed(50);
  EXPECT_GT(MHz, 100.0f);
  EXPECT_LT(MHz, 20000.0f);
}

TEST(CpuId, SpeedLeavesSchedulingAsItWas) {
  const int NiceBefore = getpriority(PRIO_PROCESS, 0);
  const float MHz = CPU_Speed(5);
  EXPECT_GT(MHz, 0.0f);
  EXPECT_EQ(getpriority(PRIO_PROCESS, 0), NiceBefore);
  EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
}

#endif

}  // namespace
}  // namespace quor
