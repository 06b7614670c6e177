# Every fuzz target, as vx318_fuzz_target(NAME SOURCE); its seeds are in
# corpus/NAME. The native build (native/) builds each one and the test tree
# (CMakeLists.txt) runs each one briefly, so a new target is its source, its
# seeds and one line here.
vx318_fuzz_target(status_frame status_frame_fuzz.cpp)
vx318_fuzz_target(transfer_loop transfer_loop_fuzz.cpp)
vx318_fuzz_target(byte_reply byte_reply_fuzz.cpp)
vx318_fuzz_target(address_reply address_reply_fuzz.cpp)
vx318_fuzz_target(firmware_version firmware_version_fuzz.cpp)
vx318_fuzz_target(text_reply text_reply_fuzz.cpp)
vx318_fuzz_target(text_rules text_rules_fuzz.cpp)
vx318_fuzz_target(byte_number byte_number_fuzz.cpp)
vx318_fuzz_target(choice_values choice_values_fuzz.cpp)
