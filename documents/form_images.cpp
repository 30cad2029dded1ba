/*
 * Walks the forms table in NUMBER index order and saves each row's FORM blob to a numbered bitmap
 * file. NUMBER, LANDSCAPE and the file name are recorded at the same index, and an inactive table
 * gives empty lists.
 */
#include "documents/form_images.h"

#include <cstdio>

#include "platform/dataset/field_classes.h"
#include "xb_dataset.h"

FormImageFiles writeFormImages(TXbDataSet& forms, const std::string& tempPath) {
    FormImageFiles images;
    if (!forms.Active()) return images;
    forms.SetIndexName("NUMBER");
    auto& image = dynamic_cast<TBlobField&>(forms.FieldByName("FORM"));
    // A bitmap is no text: its bytes must not pass through the code-page translation.
    image.SetTransliterate(false);
    int n = 0;
    for (forms.First(); !forms.Eof(); forms.Next()) {
        // The third row goes to tempPath + "Form3.bmp".
        const std::string file = tempPath + "Form" + std::to_string(++n) + ".bmp";
        std::remove(file.c_str());
        images.numbers.push_back(forms.FieldByName("NUMBER").AsString());
        images.landscapeFlags.push_back(forms.FieldByName("LANDSCAPE").AsString());
        image.SaveToFile(file);
        images.files.push_back(file);
    }
    return images;
}
