# SPDX-License-Identifier: MIT
# Builds everything with the sanitizers listed in KMW417_SANITIZERS, and
# makes a sanitizer's first finding fail the run instead of scrolling by.
if(KMW417_SANITIZERS)
  add_compile_options(-fsanitize=${KMW417_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${KMW417_SANITIZERS})
endif()
