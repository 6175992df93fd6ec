// quorvane-preview: the app with one of its earlier releases in place of the live main screen.

#include "app/program.h"
#include "releases/scenes.h"

int main(int argc, char** argv)
{
    return app::runProgram(argc, argv,
                           {.names = {"release13", "startterms"}, .add = releases::addEarlierScenes});
}
