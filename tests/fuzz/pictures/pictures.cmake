# The picture harnesses, in the shape of the other harnesses of this folder: included by its
# CMakeLists.txt, which defines kolvar_fuzz_harness(); until then the test programs of
# core/picturefiles and gui/tools replay the corpora.
kolvar_fuzz_harness(picturetags pictures/PictureTagsFuzz.cpp kolvar_core_picturefiles)
kolvar_fuzz_harness(pictures pictures/PictureLoadFuzz.cpp kolvar_gui_tools)
