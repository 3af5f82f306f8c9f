# Run by `cmake --install` before it copies anything: every file the install
# copies from the build tree must be there. `verbanta_built` lists them and
# `verbanta_build_dir` names the tree.
set(unbuilt)
foreach(file IN LISTS verbanta_built)
    if(NOT EXISTS "${file}")
        list(APPEND unbuilt "${file}")
    endif()
endforeach()
if(unbuilt)
    list(JOIN unbuilt "\n  " unbuilt)
    message(FATAL_ERROR "Nothing was installed, as these are not built yet:\n  ${unbuilt}\n"
                        "Build the whole tree first: cmake --build ${verbanta_build_dir}")
endif()
