# cmake -P: the page, web fonts, icons and service worker around the program in SITE.
set(page "${SOURCE}/src/app/web")
foreach(f index.html page.js more.js style.css manifest.webmanifest)
  file(COPY_FILE "${page}/${f}" "${SITE}/${f}" ONLY_IF_DIFFERENT)
endforeach()

# The counter's faces, from Debian's font packages; Japanese comes from the system's fonts.
file(MAKE_DIRECTORY "${SITE}/fonts" "${SITE}/icons")
foreach(font dseg/DSEG7Classic-Bold.ttf dseg/DSEG14Classic-Bold.ttf dejavu/DejaVuSansCondensed-Bold.ttf)
  get_filename_component(name "${font}" NAME)
  if(NOT EXISTS "/usr/share/fonts/truetype/${font}")
    message(FATAL_ERROR "/usr/share/fonts/truetype/${font} is missing: run scripts/install-deps.sh")
  endif()
  if(NOT name STREQUAL "DejaVuSansCondensed-Bold.ttf")
    file(COPY_FILE "/usr/share/fonts/truetype/${font}" "${SITE}/fonts/${name}" ONLY_IF_DIFFERENT)
  endif()
endforeach()
# The title's words come in DejaVu, and the page waits for it before the splash: only the
# Latin letters, punctuation and symbols the game writes in it (a fifth of the face; a
# character outside falls back to the browser's sans). Whole when fonttools is missing.
set(subset "${SITE}/fonts/DejaVuSansCondensed-Bold.subset.ttf")
foreach(py /usr/bin/python3 python3)
  execute_process(COMMAND ${py} -m fontTools.subset /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf
                          "--unicodes=U+0020-007E,U+00A0-017F,U+2010-205E,U+20AC,U+2100-215F,U+2190-21FF,U+2212,U+2460-24FF,U+25A0-25FF,U+2600-26FF,U+2700-27BF"
                          "--layout-features=*" "--output-file=${subset}"
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    file(COPY_FILE "${subset}" "${SITE}/fonts/DejaVuSansCondensed-Bold.ttf" ONLY_IF_DIFFERENT)
    break()
  endif()
endforeach()
file(REMOVE "${subset}")
if(NOT rc EQUAL 0)
  message(STATUS "fonttools not found (scripts/install-deps.sh): the web font DejaVu goes whole")
  file(COPY_FILE /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf
       "${SITE}/fonts/DejaVuSansCondensed-Bold.ttf" ONLY_IF_DIFFERENT)
endif()
file(COPY_FILE "${NATIVE}/img/Icon/Icon_PALMORA.png" "${SITE}/icons/icon-256.png" ONLY_IF_DIFFERENT)

# The service worker caches every file of the site; its name of the cache changes with
# their contents, so a new build replaces the old cache at the next visit.
file(GLOB_RECURSE files RELATIVE "${SITE}" "${SITE}/*")
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(hashes "")
set(entries "")
foreach(f ${files})
  file(SHA256 "${SITE}/${f}" h)
  string(APPEND hashes "${f} ${h}\n")
  string(APPEND entries "  './${f}',\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 version)
file(READ "${page}/sw.js" sw)
string(REPLACE "@CACHE_VERSION@" "${VERSION}-${version}" sw "${sw}")
string(REPLACE "  @FILES@\n" "${entries}" sw "${sw}")
file(WRITE "${SITE}/sw.js.new" "${sw}")
file(COPY_FILE "${SITE}/sw.js.new" "${SITE}/sw.js" ONLY_IF_DIFFERENT)
file(REMOVE "${SITE}/sw.js.new")
