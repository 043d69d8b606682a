// kolvar-demo-motionsolve: a DEMONSTRATION stand-in for the MotionSolve solver, so that the
// drive iteration can be tried without a multi-body program. It is no solver: it answers the
// drive of a MotionSolve model document with the fixed linear plant of DemoPlant.h.
//
//   kolvar-demo-motionsolve MODEL.xml
//
// It reads the drive from the model's Reference_Spline elements (one "time value" line per
// point, in document order), computes every Post_Request's response (request j in document
// order answers in component 1 with y_j and in component 2 with -y_j; components 3 to 6 are 0)
// and writes beside the model, as MotionSolve does, MODEL.plt in the request layout (two title
// lines, the request count, an id and a name line per request, then per step its time and one
// line of six components per request) and MODEL.log, which ends with
// "TRANSIENT SIMULATION COMPLETED" once the results are complete.
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DemoPlant.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kolvar-demo-motionsolve MODEL.xml\n");
    return 2;
  }
  const fs::path model = argv[1];
  fs::path log = model, plt = model;
  log.replace_extension(".log");
  plt.replace_extension(".plt");
  std::ofstream logOut(log, std::ios::binary | std::ios::trunc);
  logOut << " KOLVAR-Lab demonstration solver (a linear plant, no multi-body solver)\r\n"
         << " reading " << model.filename().string() << "\r\n";
  logOut.flush();
  pugi::xml_document doc;
  if (!doc.load_file(model.c_str())) {
    logOut << " ERROR: the model cannot be read\r\n";
    std::fprintf(stderr, "%s: the model cannot be read\n", model.c_str());
    return 1;
  }
  std::vector<std::vector<double>> drives;
  std::vector<double> times;
  for (pugi::xpath_node n : doc.select_nodes("//Reference_Spline")) {
    std::istringstream text(n.node().child_value());
    std::vector<double> values;
    std::vector<double> t;
    double time = 0.0, value = 0.0;
    while (text >> time >> value) {
      t.push_back(time);
      values.push_back(value);
    }
    if (times.empty()) times = t;
    drives.push_back(std::move(values));
  }
  struct Request {
    long id;
    std::string comment;
  };
  std::vector<Request> requests;
  for (pugi::xpath_node n : doc.select_nodes("//Post_Request"))
    requests.push_back({n.node().attribute("id").as_llong(), n.node().attribute("comment").as_string()});
  std::size_t points = times.size();
  for (const auto& d : drives)
    if (d.size() < points) points = d.size();
  for (auto& d : drives) d.resize(points);
  const auto y = demoplant::Respond(drives, requests.size());

  std::FILE* out = std::fopen(plt.c_str(), "wb");
  if (!out) {
    logOut << " ERROR: " << plt.filename().string() << " cannot be written\r\n";
    return 1;
  }
  std::fprintf(out, "KOLVAR-Lab demonstration solver\nresults of %s\n%5zu\n", model.filename().c_str(),
               requests.size());
  for (const Request& r : requests) std::fprintf(out, "%12ld\n%s\n", r.id, r.comment.c_str());
  for (std::size_t k = 0; k < points; ++k) {
    std::fprintf(out, " %.7E\n", times[k]);
    for (std::size_t j = 0; j < requests.size(); ++j) {
      const double v = y[j][k];
      // Component c takes the 12 characters from position 13c - 11.
      std::fprintf(out, "  %12.5E %12.5E %12.5E %12.5E %12.5E %12.5E\n", v, -v, 0.0, 0.0, 0.0, 0.0);
    }
  }
  if (std::fclose(out) != 0) {
    logOut << " ERROR: " << plt.filename().string() << " cannot be written\r\n";
    return 1;
  }
  logOut << " " << drives.size() << " drives, " << requests.size() << " requests, " << points
         << " points\r\n\r\n TRANSIENT SIMULATION COMPLETED\r\n";
  return 0;
}
