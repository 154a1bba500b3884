# The fuzz programs (fuzz/CMakeLists.txt builds fuzz_<name>) with the number of inputs the test
# command's brief run tries on top of its corpus: a few seconds each on a loaded machine.
set(DONUT_FUZZ_TARGETS
    app_list:600
    policy_answer:2000
    policy_text:6000
    property_list:2000
    studio_file:300
    bitmap_font:300
    settings_file:300
    png:2000
    script:300)
