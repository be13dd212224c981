# HARBELL_ASAN=ON builds every target with AddressSanitizer, for a test build in
# a folder of its own (the option tests of the custom style elements say how).
option(HARBELL_ASAN "Build with AddressSanitizer" OFF)
if(HARBELL_ASAN)
  add_compile_options(-fsanitize=address -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
endif()
