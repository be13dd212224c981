# Every target of ours compiles with warnings on; Qt's and the libraries'
# headers come in as system headers, so only our own code is judged.
function(harbell_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
