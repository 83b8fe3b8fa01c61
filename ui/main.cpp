#include <memory>

#include "ui/application.h"
#include "ui/main_form.h"

int main() {
    tavrel::TApplication application;
    std::unique_ptr<tavrel::TForm1> form1;
    application.Initialize();
    application.CreateForm(form1);
    application.Run();
    return 0;
}
