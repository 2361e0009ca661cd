# The date of this build, for the About box, so that a bug report names the build. It is the
# date the build was configured (scripts/build.sh configures on every build), or the one
# SOURCE_DATE_EPOCH names, so that a reproducible build gives the same bytes. The header is
# rewritten only when the date changes, so only the About box recompiles.
if(TARGET orlamo_gui)
    string(TIMESTAMP ORLAMO_BUILD_DATE "%Y-%m-%d" UTC)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/dialogs/BuildInfo.h
         CONTENT "#pragma once\n#define ORLAMO_BUILD_DATE \"@ORLAMO_BUILD_DATE@\"\n" @ONLY)
    target_include_directories(orlamo_gui PRIVATE ${PROJECT_BINARY_DIR}/generated)
endif()
