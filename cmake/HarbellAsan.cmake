# HARBELL_ASAN=ON builds every target with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer, for a test build in a folder of its own:
# scripts/sanitize builds one and runs the suite in it.
option(HARBELL_ASAN "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(HARBELL_ASAN)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
