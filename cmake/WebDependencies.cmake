# The libraries of the web build: Debian's sources built with emscripten by scripts/web-deps, found in
# the prefix it printed (BRISOLANE_WEB_DEPS). Everything else comes from the browser itself.
set(BRISOLANE_WEB_DEPS "" CACHE PATH "Prefix of the libraries scripts/web-deps built")
if(NOT BRISOLANE_WEB_DEPS OR NOT EXISTS ${BRISOLANE_WEB_DEPS}/.done)
  message(FATAL_ERROR "the web build needs -DBRISOLANE_WEB_DEPS=$(scripts/web-deps); scripts/web does it")
endif()

function(web_dependency name)
  add_library(WebDeps::${name} STATIC IMPORTED GLOBAL)
  list(TRANSFORM ARGN PREPEND ${BRISOLANE_WEB_DEPS}/lib/ OUTPUT_VARIABLE files)
  list(POP_FRONT files main)
  set_target_properties(WebDeps::${name} PROPERTIES
    IMPORTED_LOCATION ${main}
    INTERFACE_INCLUDE_DIRECTORIES ${BRISOLANE_WEB_DEPS}/include
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

web_dependency(png libpng16.a libz.a)
web_dependency(turbojpeg libturbojpeg.a)
web_dependency(webp libwebpdecoder.a)
web_dependency(pugixml libpugixml.a)

# The art the native build drew (artgen cannot run in a browser), packed plain into the page.
set(BRISOLANE_ART_DIR ${PROJECT_SOURCE_DIR}/build/release/art CACHE PATH "The art folder of a native build")

# The game's JNI bridge compiles everywhere; only its header comes from the JDK.
if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
  set(ENV{JAVA_HOME} /usr/lib/jvm/java-17-openjdk-amd64)
endif()
find_path(JNI_INCLUDE_DIR jni.h PATHS $ENV{JAVA_HOME}/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(JNI_INCLUDE_DIRS ${JNI_INCLUDE_DIR} ${JNI_INCLUDE_DIR}/linux)
