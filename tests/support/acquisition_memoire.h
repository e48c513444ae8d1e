// The memory acquisition armed on a bank of the test's (or benchmark's) own, for driving the
// per-sample chain with recording on.
#pragma once

#include <cstdint>
#include <vector>

// The first `voies` inputs and the logic word recorded into a bank of `lignes` rows: slow
// acquisition before the trigger, the trigger inhibited and the post-trigger count out of
// reach, so that every sample is kept; `enveloppe` is the envelope mode (SavModeEnveloppe) and
// one row is stored every `pas` samples. The bank of the device is given back and the
// acquisition stopped when the object goes.
class AcquisitionMemoireArmee {
 public:
  AcquisitionMemoireArmee(int voies, int64_t lignes, char enveloppe, int pas);
  ~AcquisitionMemoireArmee();
  AcquisitionMemoireArmee(const AcquisitionMemoireArmee&) = delete;
  AcquisitionMemoireArmee& operator=(const AcquisitionMemoireArmee&) = delete;

  std::vector<uint16_t> banque;

 private:
  uint16_t* avant_;
};
