# The picture harnesses, in the shape of the other harnesses of this folder: included by its
# CMakeLists.txt, which defines kolvar_fuzz_harness().
kolvar_fuzz_harness(picturetags PictureTagsFuzz.cpp kolvar_core_picturefiles)
kolvar_fuzz_harness(pictures PictureLoadFuzz.cpp kolvar_gui_tools)
