# The picture maths left in the common services: colour matrices and picture sizes. A program of
# its own, because the hue rotation fills program-wide matrices that the globals test expects
# untouched.
kolvar_test(kolvar_core_picture_tests
  SOURCES ColorMatrixTest.cpp PictureGeometryTest.cpp
  LINKS kolvar_core_general)
