// A binding that does nothing, for the fuzzers: the readers only talk to the
// DAC, and no other device must ever be reached.
#pragma once

namespace fuzz {

// Installs the null binding once; call from LLVMFuzzerInitialize.
void install_null_devices();

}  // namespace fuzz
